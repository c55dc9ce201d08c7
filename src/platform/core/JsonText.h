// Parsing JSON text with every fault turned into a place and a reason, never an exception.
#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace bb {

/// Deeper nesting than this is refused before parsing: the readers above walk documents
/// recursively, and no data file of the game comes close.
inline constexpr std::size_t kMaxJsonDepth = 256;

/// Why a text is not a JSON document the game can read. Line and column are 1-based, the
/// column in characters. The reason never quotes the text (a settings value may be a secret).
struct JsonFault {
    std::size_t line = 1;
    std::size_t column = 1;
    std::string reason;
};

namespace jsontext {
/// The place of byte offset `offset` (0-based) in `text`.
JsonFault At(const std::string& text, std::size_t offset, std::string reason);
/// The first place where nesting exceeds kMaxJsonDepth, if any (strings are skipped).
std::optional<JsonFault> TooDeep(const std::string& text);
/// The parser's message without its "[json.exception...]" prefix and quoted input.
std::string Reason(const nlohmann::json::exception& e);

// Records where the parser stopped; the parser gives no position for a number out of range.
template <class J>
struct FaultFinder {
    std::size_t position = 0;  // where the failing token starts
    bool null() { return true; }
    bool boolean(bool) { return true; }
    bool number_integer(typename J::number_integer_t) { return true; }
    bool number_unsigned(typename J::number_unsigned_t) { return true; }
    bool number_float(typename J::number_float_t, const typename J::string_t&) { return true; }
    bool string(typename J::string_t&) { return true; }
    bool binary(typename J::binary_t&) { return true; }
    bool start_object(std::size_t) { return true; }
    bool key(typename J::string_t&) { return true; }
    bool end_object() { return true; }
    bool start_array(std::size_t) { return true; }
    bool end_array() { return true; }
    bool parse_error(std::size_t at, const std::string& token, const nlohmann::detail::exception&) {
        position = at >= token.size() ? at - token.size() : 0;
        return false;
    }
};
}  // namespace jsontext

/// Parses `text` into `out` (nlohmann::json or ordered_json). Returns the fault for a syntax
/// error, a number beyond a double's range ("1e400"), or nesting beyond kMaxJsonDepth.
template <class J>
std::optional<JsonFault> ParseJson(const std::string& text, J& out) {
    if (auto deep = jsontext::TooDeep(text))
        return deep;
    try {
        out = J::parse(text);
        return std::nullopt;
    } catch (const nlohmann::json::parse_error& e) {
        // The byte is 1-based and points at the offending character.
        return jsontext::At(text, e.byte == 0 ? 0 : e.byte - 1, jsontext::Reason(e));
    } catch (const nlohmann::json::exception& e) {
        jsontext::FaultFinder<J> finder;
        J::sax_parse(text, &finder);
        return jsontext::At(text, finder.position, jsontext::Reason(e));
    }
}

}  // namespace bb
