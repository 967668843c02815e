#pragma once

#include "Platform/Core/Error.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

struct SourcePlace {
    std::shared_ptr<const std::string> file;
    int line = 0;

    /// An error that reads "file:line: message".
    Error Failure(std::string_view message) const { return Error("{}:{}: {}", file ? *file : "", line, message); }
};

struct DataAttribute {
    std::string name;
    std::string value;
    SourcePlace place;
};

/// An XML element that remembers where it was written. Text between elements is ignored.
struct DataNode {
    std::string tag;
    std::vector<DataAttribute> attributes;
    std::vector<DataNode> children;
    SourcePlace place;

    /// Both throw with file and line.
    static DataNode Parse(std::string_view xml, std::string fileName);
    static DataNode Load(std::string_view assetName);

    /// An attribute's value; empty when it is absent.
    std::string_view Get(std::string_view name) const;

    /// An attribute's value; throws when it is absent or empty.
    std::string_view Require(std::string_view name) const;

    /// Removes an attribute and gives its value.
    std::optional<std::string> Take(std::string_view name);
};

} // namespace Platform
