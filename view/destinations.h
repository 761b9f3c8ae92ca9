// The fixed shopping destinations: one built-in address per menu command.
#pragma once

#include "framework/core/afxtypes.h"

#include <span>
#include <string_view>

// An address composed when the program is built; nothing of it is worked
// out at run time.
class CFixedAddress {
public:
    constexpr CFixedAddress() = default;
    constexpr CFixedAddress& operator+=(std::string_view part) {
        for (char c : part) {
            if (m_nLength == sizeof(m_text))
                AddressTooLong();
            m_text[m_nLength++] = c;
        }
        return *this;
    }
    constexpr std::string_view View() const { return {m_text, m_nLength}; }

private:
    // Not constexpr: reaching it makes an over-long address a build error.
    static void AddressTooLong();

    char m_text[512]{};
    size_t m_nLength = 0;
};

struct CDestination {
    UINT nID;
    CFixedAddress address;
};

// In menu order.
std::span<const CDestination> TrelvaneDestinations();
const CDestination* FindDestination(UINT nID);
// Whether a row of the table has this command id: the view's command map
// takes every such command, so a new row is a new command.
bool IsDestinationCommand(UINT nID);
