// The application object.
#pragma once

#include "framework/core/winapp.h"

class CTrelvaneApp : public CWinApp {
public:
    CTrelvaneApp();
    ~CTrelvaneApp() override;

    BOOL InitApplication() override;
    BOOL InitInstance() override;
    int ExitInstance() override;
    std::string GetInfoText(CInfoRequest request) const override;

protected:
    void OnAppAbout();

    DECLARE_MESSAGE_MAP()
};
