#pragma once

#include "GameBase/Namespaces.h"
#include "GameProto/GenConfig/Tables.h"

/// The one way to the configuration tables; docs/TABLES.md tells how to read them.
namespace GameProto::TableMgr {

/// The version in the names of the table assets.
inline constexpr std::string_view Ver = "V1";

/// Loads the tables unless they are loaded. Throws TableError for a broken one, and may then be called again.
void Init();
bool IsInit();

/// `bForce` loads them anew, which ends every pointer to a row. A failed load changes nothing.
void LoadTable(bool bForce);

/// Throws before Init.
const Tables& Table();

/// Gives the rows that hold translated text their text in "English" or "ChineseTraditional"; other names do nothing.
void SwitchLanguages(std::string_view language);

} // namespace GameProto::TableMgr
