#include "win32/TFormWindow.h"

#include "form/ControlLookup.h"
#include "form/Layout.h"
#include "platform/Utf16.h"

namespace textcipher::win32 {

namespace {

constexpr int FirstControlId = 100;

std::wstring Wide(std::string_view text)
{
    return platform::Utf8ToWide(text);
}

int SystemColorIndex(TSystemColor color)
{
    return color == TSystemColor::BtnFace ? COLOR_BTNFACE : COLOR_WINDOWTEXT;
}

RECT WorkAreaAt(POINT point)
{
    MONITORINFO info{};
    info.cbSize = sizeof info;
    GetMonitorInfoW(MonitorFromPoint(point, MONITOR_DEFAULTTOPRIMARY), &info);
    return info.rcWork;
}

}  // namespace

TFormWindow::TFormWindow(const TFormDescription& description, const TCharset& charset, HWND owner, HICON icon)
    : description_(description)
{
    const std::wstring className = Wide(description.className);
    WNDCLASSEXW windowClass{};
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(SystemColorIndex(description.color) + 1));
    windowClass.lpszClassName = className.c_str();
    RegisterClassOnce(windowClass);

    // The designed font at this screen's density, and what "0" measures in it.
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    const TFontDescription& designed = description.font;
    const auto has = [&](unsigned bit) -> DWORD { return (designed.style & bit) != 0 ? TRUE : FALSE; };
    font_.reset(CreateFontW(MulDiv(designed.height, dpi, description.pixelsPerInch), 0, 0, 0,
                            has(FontBold) != 0 ? FW_BOLD : FW_NORMAL, has(FontItalic), has(FontUnderline),
                            has(FontStrikeOut), static_cast<DWORD>(designed.charset), OUT_DEFAULT_PRECIS,
                            CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE,
                            Wide(designed.name).c_str()));
    const HGDIOBJ previous = SelectObject(screen, font_.get());
    SIZE zero{};
    GetTextExtentPoint32W(screen, L"0", 1, &zero);
    SelectObject(screen, previous);
    ReleaseDC(nullptr, screen);
    textHeight_ = zero.cy > 0 ? static_cast<int>(zero.cy) : description.textHeight;
    const auto scaled = [&](const TRect& r) { return ScaledRect(r, textHeight_, description.textHeight); };

    const TRect outer = scaled(description.bounds);
    const RECT work = WorkAreaAt({outer.left, outer.top});
    const TPoint place = PlaceInside(outer, {work.left, work.top, work.right - work.left, work.bottom - work.top});
    Create(className.c_str(), Wide(description.caption).c_str(), WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN,
           {place.x, place.y, outer.width, outer.height}, owner, "the window " + std::string(description.name));
    if (icon != nullptr) {
        SendMessageW(Handle(), WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
        SendMessageW(Handle(), WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
    }

    // Created in tab order, which is the order Tab goes through them.
    int id = FirstControlId;
    for (const TControlDescription* control : InTabOrder(description)) {
        const bool edit = control->controlClass == TControlClass::TEdit;
        const TRect bounds = scaled(control->bounds);
        const DWORD style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | (edit ? ES_LEFT | ES_AUTOHSCROLL : BS_PUSHBUTTON);
        HWND child =
            CreateWindowExW(edit ? WS_EX_CLIENTEDGE : 0, edit ? L"EDIT" : L"BUTTON", Wide(control->text).c_str(), style,
                            bounds.left, bounds.top, bounds.width, bounds.height, Handle(),
                            reinterpret_cast<HMENU>(static_cast<INT_PTR>(id++)), GetModuleHandleW(nullptr), nullptr);
        if (child == nullptr)
            RaiseNotCreated("the control " + std::string(control->name));
        SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(font_.get()), FALSE);
        if (edit)
            controls_.push_back(std::make_unique<TEdit>(child, std::string(control->name), charset));
        else
            controls_.push_back(std::make_unique<TButton>(child, std::string(control->name)));
        controls_.back()->OnEnter = [this](TControl& entered) { ShowDefaultLook(entered); };
        accessibleNames_.Name(child, control->accessibleName);
    }
}

TControl* TFormWindow::Find(std::string_view name) const
{
    for (const auto& control : controls_)
        if (control->ControlName() == name)
            return control.get();
    return nullptr;
}

TButton* TFormWindow::ButtonOf(HWND window) const
{
    for (const auto& control : controls_)
        if (control->Handle() == window)
            return dynamic_cast<TButton*>(control.get());
    return nullptr;
}

HWND TFormWindow::Control(std::string_view name) const
{
    const TControl* control = Find(name);
    return control != nullptr ? control->Handle() : nullptr;
}

TField& TFormWindow::Field(std::string_view name)
{
    return static_cast<TEdit&>(*controls_[ControlIndex(description_, name, TLookup::Field)]);
}

void TFormWindow::BindClick(std::string_view button, std::function<void(TObject& sender)> handler)
{
    static_cast<TButton&>(*controls_[ControlIndex(description_, button, TLookup::Button)]).OnClick = std::move(handler);
}

void TFormWindow::Focus(std::string_view control)
{
    SetFocus(controls_[ControlIndex(description_, control, TLookup::Control)]->Handle());
}

void TFormWindow::ShowDefaultLook(const TControl& focus)
{
    for (const auto& control : controls_) {
        if (dynamic_cast<const TButton*>(control.get()) == nullptr)
            continue;
        const bool shown = (GetWindowLongW(control->Handle(), GWL_STYLE) & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
        if (shown != (control.get() == &focus))
            SendMessageW(control->Handle(), BM_SETSTYLE, shown ? BS_PUSHBUTTON : BS_DEFPUSHBUTTON, TRUE);
    }
}

void TFormWindow::Activated()
{
    if (activatedBefore_ && lastFocus_ != nullptr && IsWindow(lastFocus_)) {
        SetFocus(lastFocus_);
        return;
    }
    activatedBefore_ = true;
    FocusFirstControl(description_, *this);
}

LRESULT TFormWindow::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
        case WM_COMMAND: {
            // Enter comes as IDOK and Escape as IDCANCEL from no control:
            // there is no default or cancel button, so in a field they do
            // nothing, while Enter on a focused button presses it.
            HWND from = reinterpret_cast<HWND>(lParam);
            if (LOWORD(wParam) == IDOK && from == nullptr)
                from = GetFocus();
            else if (HIWORD(wParam) != BN_CLICKED)
                from = nullptr;
            if (TButton* button = from != nullptr ? ButtonOf(from) : nullptr)
                button->Click();
            return 0;
        }
        case DM_GETDEFID: {
            // As in a dialog without a default button: the focused push
            // button is the default, so that the dialog keyboard's own
            // change of focus keeps its look.
            HWND focus = GetFocus();
            if (focus != nullptr && ButtonOf(focus) != nullptr)
                return MAKELRESULT(GetDlgCtrlID(focus), DC_HASDEFID);
            return 0;
        }
        case WM_ACTIVATE:
            if (LOWORD(wParam) == WA_INACTIVE) {
                if (HWND focus = GetFocus(); focus != nullptr && IsChild(Handle(), focus))
                    lastFocus_ = focus;
            } else if (HIWORD(wParam) == 0) {
                Activated();
            }
            return 0;
        case WM_CTLCOLOREDIT: {
            // The system's brush and colours, but the text in the font's.
            const LRESULT brush = Default(message, wParam, lParam);
            SetTextColor(reinterpret_cast<HDC>(wParam), GetSysColor(SystemColorIndex(description_.font.color)));
            return brush;
        }
        case WM_DESTROY:
            if (main_)
                PostQuitMessage(0);
            return 0;
        default:
            return Default(message, wParam, lParam);
    }
}

}  // namespace textcipher::win32
