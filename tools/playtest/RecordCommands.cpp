/*
 * Script commands that check what the run has logged: one fails at once on logged errors, the
 * other waits until the analytics file holds a matching event.
 */
#include "playtest/Script.h"

#include <nlohmann/json.hpp>

#include <fstream>

namespace Playtest {
namespace {

using Json = nlohmann::json;

/// Whether the record has every property that the line lists after the event's name.
bool HasProperties(const Json& record, const Line& line) {
    for (std::size_t index = 1; line.Has(index); index += 2) {
        const Json value = record.at("properties").value(line.Word(index), Json());
        // A string is compared bare, as dump would add quotes; other values compare as JSON text,
        // so 3 matches the word 3 but 3.0 does not. An absent property reads as null.
        if ((value.is_string() ? value.get<std::string>() : value.dump()) != line.Word(index + 1))
            return false;
    }
    return true;
}

// Reads the file from its start on each call, so a repeated call sees events added since. An empty
// result means a match, even with an old event.
std::string WhyNotRecorded(const Line& line) {
    std::ifstream file(line.player.DataFolder() / "analytics" / "events.jsonl");
    std::string obstacle = "there is no such event";
    for (std::string text; std::getline(file, text);) {
        const Json record = Json::parse(text);
        if (record.value("event", "") != line.Word(0))
            continue;
        if (HasProperties(record, line))
            return "";
        obstacle = "the last such event is " + text;
    }
    return obstacle;
}

const Command expectNoErrors{"expect no errors", [](const Line& line) {
                                 if (const auto errors = line.player.TakeLoggedErrors(); !errors.empty())
                                     throw Error("the log has: {}", fmt::join(errors, "\n"));
                             }};

const Command expectRecord{"expect record",
                           [](const Line& line) { line.player.WaitWhile([&] { return WhyNotRecorded(line); }); }};

} // namespace
} // namespace Playtest
