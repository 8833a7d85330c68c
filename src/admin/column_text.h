#pragma once
// Text typed into a definitions screen for a text column. The database keeps
// the Turkish code page: a character the code page lacks would be stored as
// '?', so such a text is refused rather than changed unseen.

namespace mrx::admin {

inline constexpr const char* kForeignLetters = "DİKKAT! Türkçe Karakter Setinde Olmayan Karakter Kaydedilemez..";

}  // namespace mrx::admin
