/*
 * Makes random edits one after another on its own copy of the bytes, each at a position drawn from
 * the current length. All draws come from one generator, so a result depends on the seed and on
 * the calls made before.
 */
#include "Support/GameLogic/Mutator.h"

#include <iterator>
#include <string_view>

namespace Testing {

using namespace std::string_view_literals;

std::string Mutator::operator()(std::string bytes) {
    // The first five must stay numbers, as the digit replacement picks among them. The sv suffix
    // keeps the zero byte from being read as an empty string.
    static constexpr std::string_view Splinters[] = {
        "-1", "0",  "2147483648", "99999999999999999999", "1e39", "null", "[",    "{",      "\"",
        "<",  "/>", "${",         "\xff\xff\xff\xff",     "@..",  ",",    "\0"sv, "\\u0000"};
    // Stops early once a cut has removed everything, as no position is left to draw.
    for (int edits = _random.Range(1, 4); edits > 0 && !bytes.empty(); --edits) {
        const std::size_t at = Below(bytes.size());
        // Draws 0 to 5, so 4 and 5 both land in the default and a third of the edits aim at a
        // number.
        switch (_random.Range(0, 6)) {
        case 0:
            bytes[at] ^= static_cast<char>(1 << _random.Range(0, 8));
            break;
        case 1:
            bytes.erase(at, _random.Range(0, 4) == 0 ? bytes.size() : Below(40));
            break;
        case 2:
            bytes.insert(at, bytes.substr(Below(bytes.size()), Below(200)));
            break;
        case 3:
            bytes.insert(at, Splinters[Below(std::size(Splinters))]);
            break;
        default: // Another number leaves the file well-formed, and so reaches further than the parser.
            if (const std::size_t digit = bytes.find_first_of("0123456789", at); digit != bytes.npos)
                bytes.replace(digit, 1, Splinters[Below(5)]);
        }
    }
    return bytes;
}

} // namespace Testing
