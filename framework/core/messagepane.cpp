#include "messagepane.h"

void CMessagePane::Set(Source source, std::string_view text, bool bUntilReplaced) {
    if (m_untilReplaced && *m_untilReplaced != source.nPrecedence) {
        m_texts.erase(*m_untilReplaced);
        m_untilReplaced.reset();
    }
    m_texts[source.nPrecedence] = std::string(text);
    if (bUntilReplaced)
        m_untilReplaced = source.nPrecedence;
    else if (m_untilReplaced == source.nPrecedence)
        m_untilReplaced.reset();
}

void CMessagePane::Clear(Source source) {
    m_texts.erase(source.nPrecedence);
    if (m_untilReplaced == source.nPrecedence)
        m_untilReplaced.reset();
}

std::string CMessagePane::Text(std::string_view idle) const {
    return m_texts.empty() ? std::string(idle) : m_texts.begin()->second;
}
