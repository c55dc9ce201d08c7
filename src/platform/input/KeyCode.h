// Keyboard keys by name, as game code, the window layer and input scripts name them.
#pragma once

#include <optional>
#include <string_view>

namespace bb {

// One list gives the enum and the names that scripts use.
// clang-format off
#define BB_KEY_CODES(X)                                                                     \
    X(A) X(B) X(C) X(D) X(E) X(F) X(G) X(H) X(I) X(J) X(K) X(L) X(M) X(N) X(O) X(P) X(Q)  \
    X(R) X(S) X(T) X(U) X(V) X(W) X(X) X(Y) X(Z)                                         \
    X(Alpha0) X(Alpha1) X(Alpha2) X(Alpha3) X(Alpha4) X(Alpha5) X(Alpha6) X(Alpha7)      \
    X(Alpha8) X(Alpha9)                                                                  \
    X(Space) X(Return) X(Escape) X(Tab) X(Backspace) X(Delete) X(Insert) X(Home) X(End)   \
    X(PageUp) X(PageDown) X(UpArrow) X(DownArrow) X(LeftArrow) X(RightArrow)             \
    X(LeftShift) X(RightShift) X(LeftControl) X(RightControl) X(LeftAlt) X(RightAlt)     \
    X(F1) X(F2) X(F3) X(F4) X(F5) X(F6) X(F7) X(F8) X(F9) X(F10) X(F11) X(F12)           \
    X(Minus) X(Equals) X(Comma) X(Period) X(Slash) X(Backslash) X(Semicolon) X(Quote)    \
    X(LeftBracket) X(RightBracket) X(BackQuote)

enum class KeyCode : int {
    None = 0,
#define BB_KEY_ENUM(name) name,
    BB_KEY_CODES(BB_KEY_ENUM)
#undef BB_KEY_ENUM
    Count
};
// clang-format on

constexpr int KeyCodeCount = static_cast<int>(KeyCode::Count);

/// The key's name ("Escape", "A", "Alpha1"); "None" for KeyCode::None.
const char* KeyCodeName(KeyCode key);
/// A key by name, ignoring case; the digits "0".."9" also name Alpha0..Alpha9.
std::optional<KeyCode> ParseKeyCode(std::string_view name);
/// Names compared as key names are: ignoring ASCII case.
bool SameKeyName(std::string_view a, std::string_view b);

}  // namespace bb
