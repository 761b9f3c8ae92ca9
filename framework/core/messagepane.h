// What the status bar's message pane shows. Sources write to it: the frame's
// own message of the moment (a command's prompt, the address of a link
// under the pointer) and whatever sources the program's features declare,
// each with a precedence; the pane shows the text of the first source, in
// order of precedence, that has one, and with none of them showing, the
// idle text.
#pragma once

#include <compare>
#include <map>
#include <optional>
#include <string>
#include <string_view>

class CMessagePane {
public:
    // A writer of the pane: a lower precedence shows first.
    struct Source {
        int nPrecedence;
        auto operator<=>(const Source&) const = default;
    };
    // The frame's message of the moment, which comes before every other.
    static constexpr Source message{0};

    // Sets what a source shows (an empty text too: a command without a
    // prompt empties the pane). A text set bUntilReplaced stays only until
    // another source shows something.
    void Set(Source source, std::string_view text, bool bUntilReplaced = false);
    void Clear(Source source);
    // The text the pane shows now.
    std::string Text(std::string_view idle) const;

private:
    std::map<int, std::string> m_texts; // by precedence
    std::optional<int> m_untilReplaced;
};
