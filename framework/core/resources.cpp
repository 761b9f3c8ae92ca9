#include "resources.h"

#include "afxstrings.h"

#include <algorithm>

namespace {

const CResourceModule g_emptyModule{};
const CResourceModule* g_pResourceModule = &g_emptyModule;

template <class T> const T* FindById(std::span<const T> table, UINT nID) {
    auto it = std::ranges::find(table, nID, &T::nID);
    return it == table.end() ? nullptr : &*it;
}

} // namespace

std::string_view CVersionResource::GetString(std::string_view key) const {
    auto it = std::ranges::find(strings, key, &CVersionString::key);
    return it == strings.end() ? std::string_view{} : it->value;
}

const CMenuResource* CResourceModule::FindMenu(UINT nID) const {
    return FindById(menus, nID);
}
const CToolBarResource* CResourceModule::FindToolBar(UINT nID) const {
    return FindById(toolBars, nID);
}
const CAccelResource* CResourceModule::FindAccelerators(UINT nID) const {
    return FindById(accelerators, nID);
}
const CDialogResource* CResourceModule::FindDialog(UINT nID) const {
    return FindById(dialogs, nID);
}
const CIconResource* CResourceModule::FindIcon(UINT nID) const {
    return FindById(icons, nID);
}

void AfxSetResourceHandle(const CResourceModule* pModule) {
    g_pResourceModule = pModule ? pModule : &g_emptyModule;
}

const CResourceModule& AfxGetResourceHandle() {
    return *g_pResourceModule;
}

std::string AfxLoadString(UINT nID) {
    if (const auto* p = FindById(g_pResourceModule->strings, nID))
        return std::string(p->text);
    if (const auto* p = FindById(AfxStandardStrings(), nID))
        return std::string(p->text);
    return {};
}

std::string AfxFormatString1(std::string_view format, std::string_view arg) {
    std::string result;
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] == '%' && i + 1 < format.size() && format[i + 1] == '1') {
            result += arg;
            ++i;
        } else {
            result += format[i];
        }
    }
    return result;
}
