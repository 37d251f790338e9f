#include "win32/AccessibleNames.h"

#include "platform/Utf16.h"

// The interface's GUIDs defined here, as the system's headers give them.
#include <initguid.h>

#include <objbase.h>
#include <oleacc.h>

#include <string>

namespace textcipher::win32 {

TComApartment::TComApartment() : joined_(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)))
{
}

TComApartment::~TComApartment()
{
    if (joined_)
        CoUninitialize();
}

void TAccessibleNames::Releaser::operator()(IAccPropServices* services) const
{
    services->Release();
}

TAccessibleNames::TAccessibleNames()
{
    if (!apartment_.Joined())
        return;
    IAccPropServices* services = nullptr;
    if (SUCCEEDED(CoCreateInstance(CLSID_AccPropServices, nullptr, CLSCTX_INPROC_SERVER, IID_IAccPropServices,
                                   reinterpret_cast<void**>(&services))))
        services_.reset(services);
}

TAccessibleNames::~TAccessibleNames()
{
    if (!services_)
        return;
    MSAAPROPID name = PROPID_ACC_NAME;
    for (HWND control : named_)
        services_->ClearHwndProps(control, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF, &name, 1);
}

void TAccessibleNames::Name(HWND control, std::string_view name)
{
    if (!services_ || name.empty())
        return;
    const std::wstring wide = platform::Utf8ToWide(name);
    if (SUCCEEDED(services_->SetHwndPropStr(control, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF, PROPID_ACC_NAME,
                                            wide.c_str())))
        named_.push_back(control);
}

}  // namespace textcipher::win32
