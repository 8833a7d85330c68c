#pragma once
// The font a character-cell page is printed in: a fixed-pitch face (Liberation
// Mono, the metric twin of Courier New) at a size, bold or italic. Plain data,
// so that the code that lays pages out needs no graphics library.

namespace mrx::print {

struct PageFont {
    int pointSize = 10;
    bool bold = false;
    bool italic = false;
    friend bool operator==(const PageFont&, const PageFont&) = default;
};

}  // namespace mrx::print
