#!/usr/bin/env python3
"""Generates the C++ rows and tables from the table schema (see docs/TABLES.md).

    tablegen.py SCHEMA OUTPUT_FOLDER

A file whose text has not changed is left alone, so editing one table rebuilds only its readers.
"""

import re
import sys
from dataclasses import dataclass, field
from pathlib import Path

FOLDER = "GameProto/GenConfig"
BANNER = "// Generated from Tables.schema by tablegen.py. Do not edit.\n"
SCALARS = {"int": "int", "float": "float", "bool": "bool", "string": "std::string"}
NUMBER = r"-?\d+(?:\.\d+)?"
# What may follow the names of a field: the range of its numbers, then the table whose key it names.
COLUMN = re.compile(rf"^(?P<names>.*?)(?:\s+in\s+(?P<least>{NUMBER})?\.\.(?P<most>{NUMBER})?)?(?:\s+of\s+(?P<of>\w+))?$")


class SchemaError(Exception):
    pass


@dataclass
class Field:
    type: str
    name: str
    json_key: str
    comment: str
    least: str = ""  # the least and the most that its numbers may be, as written
    most: str = ""
    key_of: str = ""  # the table whose key its numbers are


@dataclass
class Definition:
    kind: str  # enum, value, row or table
    name: str  # of the enumeration or the struct
    comment: str
    table: str = ""
    members: list = field(default_factory=list)  # (name, number) of an enumeration
    fields: list = field(default_factory=list)
    key: list = field(default_factory=list)
    indexes: list = field(default_factory=list)
    methods: list = field(default_factory=list)  # (declaration, comment)
    position: int = 0  # in the load order, from 1; 0 for the first free place
    required: bool = False  # the game cannot do without rows

    def field_named(self, name):
        return next(f for f in self.fields if f.name == name)


def parse_heading(words, comment):
    if words[0] == "table" and len(words) == 3:
        return Definition("table", words[2], comment, table=words[1])
    if words[0] in ("enum", "value", "row") and len(words) == 2:
        return Definition(words[0], words[1], comment)
    raise SchemaError("expected 'enum NAME', 'value NAME', 'row NAME' or 'table TABLE ROW'")


def parse_member(owner, text, comment, known_types):
    first, _, rest = text.partition(" ")
    if owner.kind == "enum":
        for member in text.split(","):
            name, number = member.split()
            owner.members.append((name, int(number)))
    elif first == "method":
        owner.methods.append((rest, comment))
    elif text == "required":
        owner.required = True
    elif first == "position":
        owner.position = int(rest)
        if owner.position < 1:
            raise SchemaError("a position counts from 1")
    elif first in ("key", "index"):
        for name in rest.split():
            if all(f.name != name for f in owner.fields):
                raise SchemaError(f"{owner.name} has no field {name}")
            (owner.key if first == "key" else owner.indexes).append(name)
    else:
        if first.rstrip("[]?") not in known_types:
            raise SchemaError(f"unknown type {first}")
        column = COLUMN.match(rest)
        least, most, key_of = column["least"] or "", column["most"] or "", column["of"] or ""
        if (least or most or key_of) and first.rstrip("[]?") not in ("int", "float"):
            raise SchemaError("only numbers have a range or name a key")
        if key_of and first.rstrip("[]?") != "int":
            raise SchemaError("only whole numbers name a key")
        for declared in column["names"].split(","):
            name, _, json_key = declared.strip().partition("=")
            owner.fields.append(Field(first, name, json_key or name, comment, least, most, key_of))
            comment = ""


def parse(path):
    definitions = []
    known_types = set(SCALARS)
    for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
        text, _, comment = (part.strip() for part in line.partition("#"))
        if not text:
            continue
        try:
            if line[0].isspace() and definitions:
                parse_member(definitions[-1], text, comment, known_types)
            else:
                definitions.append(parse_heading(text.split(), comment))
                known_types.add(definitions[-1].name)
        except (SchemaError, ValueError) as error:
            sys.exit(f"{path}:{number}: {error}")
    return definitions


def cpp_type(name):
    if name.endswith("[]"):
        return f"std::vector<{cpp_type(name[:-2])}>"
    if name.endswith("?"):
        return f"std::optional<{cpp_type(name[:-1])}>"
    return SCALARS.get(name, f"GameConfig::{name}")


def doc(comment, indent=""):
    return f"{indent}/// {comment}\n" if comment else ""


def source(includes, body, is_header=True):
    lines = "".join(f'#include "{name}"\n' for name in includes)
    once = "#pragma once\n" if is_header else ""
    return f"{BANNER}{once}\n{lines}\nnamespace GameConfig\n{{\n\n{body}}} // namespace GameConfig\n"


def declare_enum(enum):
    members = "".join(f"    {name} = {number},\n" for name, number in enum.members)
    return (f"{doc(enum.comment)}enum class {enum.name} : int\n{{\n{members}}};\n"
            f"const Vemtora::EnumEntryList<{enum.name}>& EnumEntries({enum.name});\n\n")


def define_enum(enum):
    entries = "".join(f'        {{{enum.name}::{name}, "{name}"}},\n' for name, _ in enum.members)
    list_type = f"const Vemtora::EnumEntryList<{enum.name}>"
    return (f"{list_type}& EnumEntries({enum.name})\n{{\n"
            f"    static {list_type} entries = {{\n{entries}    }};\n    return entries;\n}}\n\n")


def declare_struct(struct):
    fields = "".join(f"{doc(f.comment, '    ')}    {cpp_type(f.type)} {f.name}{{}};\n" for f in struct.fields)
    if struct.kind == "value":
        extra = (f"    static {struct.name} Deserialize(const RowReader& json);\n"
                 f"    bool operator==(const {struct.name}&) const = default;\n")
    else:
        extra = f"    static {struct.name} Deserialize{struct.name}(const RowReader& json);\n"
    return f"{doc(struct.comment)}struct {struct.name}\n{{\n{fields}\n{extra}}};\n\n"


def column_of(f):
    """The C++ of what a field's values can mean beyond their type, or nothing."""
    parts = [f".least = {f.least}" if f.least else "", f".most = {f.most}" if f.most else "",
             f'.keyOf = "{f.key_of}"' if f.key_of else ""]
    parts = [part for part in parts if part]
    return f", Column{{{', '.join(parts)}}}" if parts else ""


def define_struct(struct):
    function = "Deserialize" if struct.kind == "value" else f"Deserialize{struct.name}"
    reads = "".join(f'    json.Field("{f.json_key}").Read(row.{f.name}{column_of(f)});\n' for f in struct.fields)
    return (f"{struct.name} {struct.name}::{function}(const RowReader& json)\n{{\n"
            f"    {struct.name} row;\n{reads}    return row;\n}}\n\n")


def key_of(table):
    return table.key or [table.fields[0].name]


def base_of(table):
    if len(key_of(table)) == 2:
        return f"PairKeyedTable<{table.name}>"
    return f"Table<{cpp_type(table.field_named(key_of(table)[0]).type)}, {table.name}>"


def declare_table(table):
    public, private = "", ""
    for name in table.indexes:
        key = cpp_type(table.field_named(name).type)
        public += (f"\n    /// The row with that {name}, or null.\n"
                   f"    const {table.name}* GetBy{name}(const {key}& key) const {{ return _by{name}.Find(key); }}\n")
        private += f"    RowIndex<{key}, {table.name}> _by{name};\n"
    for declaration, comment in table.methods:
        public += f"\n{doc(comment, '    ')}    {declaration};\n"
    private = f"\nprivate:\n{private}" if private else ""
    return (f"class {table.table} final : public {base_of(table)}\n{{\npublic:\n"
            f"    /// Keys that its rows name in other tables go to `references`, when given.\n"
            f"    explicit {table.table}(std::string_view json, References* references = nullptr);\n"
            f"{public}{private}}};\n\n")


def define_table(table):
    row = table.name
    keys = ", ".join(f"&{row}::{name}" for name in key_of(table))
    indexes = "".join(f',\n      _by{name}(Name(), "{name}", DataList(), &{row}::{name})' for name in table.indexes)
    key_name = ", ".join(key_of(table))
    return (f"{table.table}::{table.table}(std::string_view json, References* references)\n"
            f'    : {base_of(table)}("{table.table}", json, &{row}::Deserialize{row}, "{key_name}", {keys}, '
            f'references){indexes}\n'
            f"{{\n}}\n\n")


def load_order(tables):
    """The tables with a position take it; the others fill the free places in the order of the schema."""
    taken = {}
    for table in tables:
        if table.position:
            if table.position in taken:
                raise SchemaError(f"{table.table} and {taken[table.position].table} share position {table.position}")
            taken[table.position] = table
    free = (t for t in tables if not t.position)
    order = []
    for place in range(1, max([len(tables), *taken]) + 1):
        table = taken.get(place) or next(free, None)
        if table:
            order.append(table)
    return order


def declare_tables(tables):
    forward = "".join(f"struct {t.name};\nclass {t.table};\n" for t in tables)
    accessors = "".join(f"    const GameConfig::{t.table}& {t.table}() const;\n" for t in tables)
    return (f"{forward}\n/// Every configuration table. To read one, include its own header as well.\n"
            f"class Tables final : public TableSet\n{{\npublic:\n"
            f"    /// Throws TableError when any table is broken. The game's own configuration is `complete`: there a\n"
            f"    /// required table without rows, or a row that names a key that its table lacks, is broken too.\n"
            f"    explicit Tables(const TableLoader& loader, bool complete = false);\n\n{accessors}}};\n\n")


def define_tables(tables):
    loads = "".join(f'    Add(std::make_unique<GameConfig::{t.table}>(loader("merge_{t.table.lower()}"), &references)'
                    f'{", Required" if t.required else ""});\n' for t in tables)
    accessors = "".join(f"const {t.table}& Tables::{t.table}() const\n{{\n"
                        f"    return static_cast<const GameConfig::{t.table}&>(At({index}));\n}}\n\n"
                        for index, t in enumerate(tables))
    return (f"Tables::Tables(const TableLoader& loader, bool complete)\n{{\n    References references;\n{loads}"
            f"    if (complete)\n        CheckWhole(references);\n}}\n\n{accessors}")


def check_keys(definitions):
    """Each key that a field names is the single whole-number key of a table."""
    tables = {d.table: d for d in definitions if d.kind == "table"}
    for owner in definitions:
        for f in owner.fields:
            target = tables.get(f.key_of)
            if f.key_of and (not target or len(key_of(target)) != 1 or
                             target.field_named(key_of(target)[0]).type not in ("int", *enum_names(definitions))):
                raise SchemaError(f"{owner.name}.{f.name} names {f.key_of}, which is no table keyed by one number")


def enum_names(definitions):
    return [d.name for d in definitions if d.kind == "enum"]


def generate(definitions):
    """The text of each output file, by name."""
    check_keys(definitions)
    def of_kind(*kinds):
        return [d for d in definitions if d.kind in kinds]

    def each(write, *kinds):
        return "".join(map(write, of_kind(*kinds)))

    tables = load_order(of_kind("table"))
    files = {
        "Enums.h": source(["GameBase/EnumNames.h"], each(declare_enum, "enum")),
        "Values.h": source([], "class RowReader;\n\n" + each(declare_struct, "value")),
        "Tables.h": source(["GameProto/Config/TableSet.h"], declare_tables(tables)),
    }
    common = ["GameProto/Config/Table.h", f"{FOLDER}/Enums.h", f"{FOLDER}/Values.h"]
    for row in of_kind("row", "table"):
        body = declare_struct(row) + (declare_table(row) if row.table else "")
        files[f"{row.table or row.name}.h"] = source(common, body)
    body = (each(define_enum, "enum") + each(define_struct, "value", "row", "table") + each(define_table, "table")
            + define_tables(tables))
    includes = ["GameProto/Config/RowReader.h"] + [f"{FOLDER}/{name}" for name in files]
    files["Tables.cpp"] = source(includes, body, is_header=False)
    return files


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    folder = Path(sys.argv[2]) / FOLDER
    folder.mkdir(parents=True, exist_ok=True)
    try:
        files = generate(parse(Path(sys.argv[1])))
    except SchemaError as error:
        sys.exit(f"{sys.argv[1]}: {error}")
    for stale in folder.iterdir():
        if stale.name not in files:
            stale.unlink()
    for name, text in files.items():
        path = folder / name
        if not path.exists() or path.read_text(encoding="utf-8") != text:
            path.write_text(text, encoding="utf-8")


if __name__ == "__main__":
    main()
