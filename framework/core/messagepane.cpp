#include "messagepane.h"

void CMessagePane::Set(Source source, std::string_view text, bool bUntilReplaced) {
    if (m_untilReplaced && *m_untilReplaced != source) {
        m_texts[*m_untilReplaced].reset();
        m_untilReplaced.reset();
    }
    m_texts[source] = std::string(text);
    if (bUntilReplaced)
        m_untilReplaced = source;
    else if (m_untilReplaced == source)
        m_untilReplaced.reset();
}

void CMessagePane::Clear(Source source) {
    m_texts[source].reset();
    if (m_untilReplaced == source)
        m_untilReplaced.reset();
}

std::string CMessagePane::Text(std::string_view idle) const {
    for (const auto& text : m_texts) {
        if (text)
            return *text;
    }
    return std::string(idle);
}
