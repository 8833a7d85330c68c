#pragma once
// A page of text at character cells: receipts are printed on pre-printed
// stationery by writing texts at (column, line) positions. The page is built
// here and rendered elsewhere (printer or PDF) in a fixed-pitch font; tests
// compare it as text.

#include <QString>
#include <QStringList>

#include <vector>

namespace mrx {

class CharPage {
public:
    struct Text {
        int column;
        int line;
        QString text;
    };

    // Writes a text whose first character sits at (column, line), both
    // counted from 0. Later texts overwrite earlier ones where they meet.
    void KONUMYAZ(int column, int line, const QString& text);
    // Cuts every text that would run into a later-starting text of its line
    // to the room before it, one blank kept between them, so that no field
    // prints over another.
    void cutToRoom();

    [[nodiscard]] const std::vector<Text>& texts() const { return texts_; }
    // The page as lines of text, trailing blanks cut, up to the last line
    // written.
    [[nodiscard]] QStringList lines() const;
    [[nodiscard]] QString toText() const { return lines().join('\n') + '\n'; }

private:
    std::vector<Text> texts_;
};

}  // namespace mrx
