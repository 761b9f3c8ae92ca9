// What the status bar's message pane shows. Three sources write to it: the
// message of the moment (a command's prompt, the address of a link under
// the pointer), the page's load progress and the downloads, in that order
// of precedence; with none of them showing, the pane shows the idle text.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

class CMessagePane {
public:
    enum Source { message, progress, download };

    // Sets what a source shows (an empty text too: a command without a
    // prompt empties the pane). A text set bUntilReplaced stays only until
    // another source shows something.
    void Set(Source source, std::string_view text, bool bUntilReplaced = false);
    void Clear(Source source);
    // The text the pane shows now.
    std::string Text(std::string_view idle) const;

private:
    std::array<std::optional<std::string>, 3> m_texts;
    std::optional<Source> m_untilReplaced;
};
