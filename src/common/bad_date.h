#pragma once
// What the program says to a date it cannot read (31.02.2026, a half-typed
// day): a date edit left with it, and every recording handed one.

namespace mrx {

inline constexpr const char* kBadDateText = "DİKKAT! Tarih Hatalı..";

}  // namespace mrx
