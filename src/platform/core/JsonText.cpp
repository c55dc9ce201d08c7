// Fault places and reasons for JSON text.
#include "platform/core/JsonText.h"

#include <algorithm>

namespace bb::jsontext {

// Turns a JSON fault into a line, column and reason, and finds excessive nesting before the parser
// sees the text. ParseJson runs TooDeep first; if the parser then throws, it hands the byte offset
// to At and the exception to Reason. At counts from the start of the text, and an offset past the
// end reports the end.
JsonFault At(const std::string& text, std::size_t offset, std::string reason) {
    JsonFault fault;
    fault.reason = std::move(reason);
    const std::size_t end = std::min(offset, text.size());
    for (std::size_t i = 0; i < end; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == '\n') {
            ++fault.line;
            fault.column = 1;
        } else if ((c & 0xC0) != 0x80) {  // characters, not UTF-8 continuation bytes
            ++fault.column;
        }
    }
    return fault;
}

std::optional<JsonFault> TooDeep(const std::string& text) {
    std::size_t depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // Skips the escaped character, so \" does not close the string.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > kMaxJsonDepth) {
                return At(text, i,
                          "nested deeper than " + std::to_string(kMaxJsonDepth) + " levels");
            }
        } else if ((c == ']' || c == '}') && depth > 0) {
            // The depth test above keeps a stray closing bracket from wrapping the unsigned count;
            // the parser reports such brackets.
            --depth;
        }
    }
    return std::nullopt;
}

std::string Reason(const nlohmann::json::exception& e) {
    // The library's own message for this error quotes the number, so a fixed text replaces it.
    if (e.id == 406)
        return "a number out of range (beyond a double)";
    std::string what = e.what();
    // "[json.exception.parse_error.101] parse error at line 1, column 5: syntax error while
    // parsing value - invalid literal; last read: 'tru<U+0000>'"
    const std::size_t start = what.find("syntax error");
    if (start == std::string::npos) {
        const std::size_t bracket = what.find("] ");
        return bracket == std::string::npos ? what : what.substr(bracket + 2);
    }
    std::string reason = what.substr(start);
    // What follows this marker is quoted input, which must not reach the reason.
    const std::size_t lastRead = reason.find("; last read:");
    if (lastRead != std::string::npos)
        reason.resize(lastRead);
    return reason;
}

}  // namespace bb::jsontext
