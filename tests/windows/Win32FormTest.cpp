// The real Win32 TForm1, driven in-process through window messages as a
// user's clicks and keys would reach it: texts set with WM_SETTEXT, clicks by
// BM_CLICK, results read with WM_GETTEXT. Each failure box is found from a
// second thread as the window the application window owns, read and closed
// there, while the click waits in the box's modal loop.

#include "window/TForm1.h"

#include "win32/TApplication.h"

#include "Environment.h"
#include "TestSupport.h"
#include "WindowMessages.h"
#include "platform/Utf16.h"
#include "text/TextRoutines.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <initguid.h>

#include <oleacc.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using textcipher::win32::TApplication;
using textcipher::TForm1;

using testsupport::TextByMessage;
using testsupport::Utf8TextByMessage;

void SetText(HWND window, const std::string& utf8)
{
    const std::wstring wide = platform::Utf8ToWide(utf8);
    SendMessageW(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(wide.c_str()));
}

std::wstring ClassName(HWND window)
{
    wchar_t name[256] = {};
    GetClassNameW(window, name, 256);
    return name;
}

// What a box showed while it was open, and the state of the form then.
struct SeenBox {
    std::wstring caption;
    std::wstring text;
    std::vector<std::wstring> buttons;
    bool errorIcon = false;
    bool formEnabled = true;
};

// Waits (at most 10 s) on its own thread for a dialog box owned by owner,
// records it and presses its OK button.
class BoxCloser {
public:
    BoxCloser(HWND owner, HWND form) : owner_(owner), form_(form), thread_([this] { Watch(); }) {}
    ~BoxCloser() { Stop(); }

    // Ends the watch; the boxes seen until then.
    std::vector<SeenBox> Seen()
    {
        Stop();
        return seen_;
    }

private:
    void Stop()
    {
        stop_ = true;
        if (thread_.joinable())
            thread_.join();
    }

    void Watch()
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!stop_ && std::chrono::steady_clock::now() < deadline) {
            HWND box = FindBox();
            if (box == nullptr) {
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
                continue;
            }
            seen_.push_back(Read(box));
            PostMessageW(box, WM_COMMAND, IDOK, 0);
            // Until it has gone.
            while (IsWindow(box) && std::chrono::steady_clock::now() < deadline)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }

    HWND FindBox() const
    {
        struct Search {
            HWND owner;
            HWND found = nullptr;
        } search{owner_};
        EnumWindows(
            [](HWND window, LPARAM parameter) -> BOOL {
                auto* s = reinterpret_cast<Search*>(parameter);
                if (GetWindow(window, GW_OWNER) == s->owner && ClassName(window) == L"#32770" &&
                    IsWindowVisible(window)) {
                    s->found = window;
                    return FALSE;
                }
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&search));
        return search.found;
    }

    SeenBox Read(HWND box) const
    {
        SeenBox seen;
        seen.caption = TextByMessage(box);
        seen.formEnabled = IsWindowEnabled(form_) != FALSE;
        HICON error = LoadIconW(nullptr, IDI_ERROR);
        for (HWND child = GetWindow(box, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
            const std::wstring kind = ClassName(child);
            if (kind == L"Button") {
                seen.buttons.push_back(TextByMessage(child));
            } else if (kind == L"Static") {
                if ((GetWindowLongW(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON)
                    seen.errorIcon = reinterpret_cast<HICON>(SendMessageW(child, STM_GETICON, 0, 0)) == error;
                else if (!TextByMessage(child).empty())
                    seen.text = TextByMessage(child);
            }
        }
        return seen;
    }

    HWND owner_;
    HWND form_;
    std::atomic<bool> stop_ = false;
    std::vector<SeenBox> seen_;
    std::thread thread_;
};

class Win32Form : public ::testing::Test {
protected:
    void SetUp() override
    {
        testsupport::SetEnvironment("TEXTCIPHER_KEY_TEXT", std::nullopt);
        testsupport::SetEnvironment("TEXTCIPHER_ENCODING", std::nullopt);
        OpenForm();
    }

    void TearDown() override { application_.reset(); }

    // A new application with its main form, shown and active.
    void OpenForm()
    {
        application_.reset();
        application_.emplace();
        ASSERT_TRUE(application_->Initialize());
        window_ = &application_->CreateForm<TForm1>();
        form_ = window_->Handle();
        ShowWindow(form_, SW_SHOWNORMAL);
        SetForegroundWindow(form_);
        SetActiveWindow(form_);
        Pump();
    }

    HWND Control(const char* name) const { return window_->Control(name); }

    std::optional<int> Pump()
    {
        std::optional<int> quit;
        for (int i = 0; i < 5 && !quit; ++i) {
            quit = application_->ProcessMessages();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return quit;
    }

    void Click(const char* button)
    {
        SendMessageW(Control(button), BM_CLICK, 0, 0);
        Pump();
    }

    // A click whose command fails: the one box it shows.
    std::vector<SeenBox> ClickExpectingBoxes(const char* button)
    {
        BoxCloser closer(application_->Handle(), form_);
        SendMessageW(Control(button), BM_CLICK, 0, 0);
        std::vector<SeenBox> seen = closer.Seen();
        Pump();
        return seen;
    }

    void Key(HWND window, WPARAM key)
    {
        PostMessageW(window, WM_KEYDOWN, key, 1);
        PostMessageW(window, WM_KEYUP, key, static_cast<LPARAM>(0xC0000001));
        Pump();
    }

    std::pair<DWORD, DWORD> Selection(HWND edit) const
    {
        DWORD start = 0;
        DWORD end = 0;
        SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
        return {start, end};
    }

    std::optional<TApplication> application_;
    textcipher::win32::TWin32Form<TForm1>* window_ = nullptr;
    HWND form_ = nullptr;
};

TEST_F(Win32Form, InitialState)
{
    EXPECT_EQ(TextByMessage(form_), L"Form1");
    EXPECT_EQ(ClassName(form_), L"TForm1");
    // Owned by the application window, which carries the title.
    EXPECT_EQ(GetWindow(form_, GW_OWNER), application_->Handle());
    EXPECT_EQ(TextByMessage(application_->Handle()), application_->Title());
    EXPECT_FALSE(application_->Title().empty());
    EXPECT_EQ(Utf8TextByMessage(Control("Edit1")), "Edit1");
    EXPECT_EQ(Utf8TextByMessage(Control("Edit2")), "Edit2");
    EXPECT_EQ(Utf8TextByMessage(Control("Edit3")), "Edit3");
    EXPECT_EQ(Utf8TextByMessage(Control("encrypt")), "encrypt");
    EXPECT_EQ(Utf8TextByMessage(Control("decrypt")), "decrypt");
    // At first activation the focus is in Edit1, its whole text selected.
    EXPECT_EQ(GetFocus(), Control("Edit1"));
    EXPECT_EQ(Selection(Control("Edit1")), std::make_pair(DWORD{0}, DWORD{5}));
}

TEST_F(Win32Form, WindowAndControls)
{
    const auto style = static_cast<DWORD>(GetWindowLongW(form_, GWL_STYLE));
    for (const DWORD bit : {WS_THICKFRAME, WS_SYSMENU, WS_MINIMIZEBOX, WS_MAXIMIZEBOX, WS_CAPTION})
        EXPECT_EQ(style & bit, bit) << std::hex << bit;
    EXPECT_EQ(GetClassLongPtrW(form_, GCLP_HBRBACKGROUND), static_cast<ULONG_PTR>(COLOR_BTNFACE + 1));

    // In tab order, which is the order of the child windows.
    std::vector<std::string> order;
    for (HWND child = GetWindow(form_, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT))
        order.push_back(Utf8TextByMessage(child));
    EXPECT_EQ(order, (std::vector<std::string>{"Edit1", "Edit2", "Edit3", "encrypt", "decrypt"}));

    for (const char* name : {"Edit1", "Edit2", "Edit3"}) {
        HWND edit = Control(name);
        EXPECT_EQ(ClassName(edit), L"Edit");
        EXPECT_NE(GetWindowLongW(edit, GWL_EXSTYLE) & WS_EX_CLIENTEDGE, 0) << name;
        EXPECT_NE(GetWindowLongW(edit, GWL_STYLE) & ES_AUTOHSCROLL, 0) << name;
        EXPECT_NE(GetWindowLongW(edit, GWL_STYLE) & WS_TABSTOP, 0) << name;
        EXPECT_GT(SendMessageW(edit, EM_GETLIMITTEXT, 0, 0), 1 << 30) << name;
    }
    for (const char* name : {"encrypt", "decrypt"}) {
        HWND button = Control(name);
        EXPECT_EQ(ClassName(button), L"Button");
        EXPECT_EQ(GetWindowLongW(button, GWL_STYLE) & BS_TYPEMASK, BS_PUSHBUTTON) << name;
        EXPECT_NE(GetWindowLongW(button, GWL_STYLE) & WS_TABSTOP, 0) << name;
    }

    // The designed font, at this screen's density.
    LOGFONTW font{};
    GetObjectW(reinterpret_cast<HFONT>(SendMessageW(Control("Edit1"), WM_GETFONT, 0, 0)), sizeof font, &font);
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    EXPECT_EQ(std::wstring(font.lfFaceName), L"MS Sans Serif");
    EXPECT_EQ(font.lfHeight, MulDiv(-11, dpi, 96));
}

// Positions and sizes are the designed ones scaled by what "0" measures in
// the window's font (13 pixels at the designed density); resizing moves and
// grows nothing.
TEST_F(Win32Form, Geometry)
{
    const int h = window_->TextHeight();
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    // wine-in-x.sh sets the density of the screen it was asked for.
    if (const char* asked = std::getenv("TEXTCIPHER_WINE_DPI")) {
        EXPECT_EQ(dpi, std::atoi(asked));
    }
    if (dpi > 96) {
        EXPECT_GT(h, 13) << dpi << " pixels per inch";
    }
    const auto scaled = [h](int v) { return MulDiv(v, h, 13); };
    RECT outer{};
    GetWindowRect(form_, &outer);
    EXPECT_EQ(outer.right - outer.left, scaled(495));
    EXPECT_EQ(outer.bottom - outer.top, scaled(323));
    if (h == 13) {
        EXPECT_EQ(outer.left, 192);
        EXPECT_EQ(outer.top, 114);
    }
    const auto clientRect = [&](const char* name) {
        RECT r{};
        GetWindowRect(Control(name), &r);
        MapWindowPoints(nullptr, form_, reinterpret_cast<POINT*>(&r), 2);
        return std::vector<long>{r.left, r.top, r.right - r.left, r.bottom - r.top};
    };
    const auto designed = [&](int l, int t, int w, int hh) {
        return std::vector<long>{scaled(l), scaled(t), scaled(w), scaled(hh)};
    };
    EXPECT_EQ(clientRect("Edit1"), designed(72, 24, 121, 21));
    EXPECT_EQ(clientRect("Edit3"), designed(72, 104, 121, 21));
    EXPECT_EQ(clientRect("decrypt"), designed(216, 88, 75, 25));
    SetWindowPos(form_, nullptr, 0, 0, 900, 700, SWP_NOMOVE | SWP_NOZORDER);
    Pump();
    EXPECT_EQ(clientRect("Edit3"), designed(72, 104, 121, 21));
    EXPECT_EQ(clientRect("decrypt"), designed(216, 88, 75, 25));
}

// Texts become bytes in the ANSI code page (1252 under Wine here); the
// decrypted text shows in Edit3 as Edit1 holds it. A ciphertext text of more
// than 30,000 and of more than 32,767 characters fits in a field.
TEST_F(Win32Form, RoundTrips)
{
    ASSERT_EQ(GetACP(), 1252u);
    struct Case {
        const char* name;
        std::string text;   // UTF-8
        std::string bytes;  // in code page 1252
        std::string shownBack;
    };
    std::string longText(20000, ' ');
    for (std::size_t i = 0; i < longText.size(); ++i)
        longText[i] = static_cast<char>('!' + i * 7 % 94);
    // clang-format off
    const Case cases[] = {
        {"ASCII",            "Edit1",                    "Edit1",                    "Edit1"},
        {"ANSI characters",  "Gr\u00fc\u00dfe \u20ac",   "Gr\xFC\xDF" "e \x80",      "Gr\u00fc\u00dfe \u20ac"},
        {"missing from 1252", "a\u6f22b",                "a?b",                      "a?b"},
        {"empty",            "",                         "",                         ""},
        {"15,000 characters", std::string(15000, 'q'),   std::string(15000, 'q'),    std::string(15000, 'q')},
        {"20,000 characters", longText,                  longText,                   longText},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetText(Control("Edit1"), c.text);
        Click("encrypt");
        const std::string hex = Utf8TextByMessage(Control("Edit2"));
        EXPECT_EQ(hex, textcipher::EncryptTextToHex(c.bytes, "731"));
        if (c.bytes.size() >= 15000) {
            EXPECT_GT(hex.size(), c.bytes.size() >= 20000 ? 32767u : 30000u);
        }
        Click("decrypt");
        EXPECT_EQ(Utf8TextByMessage(Control("Edit3")), c.shownBack);
        EXPECT_EQ(Utf8TextByMessage(Control("Edit1")), c.shownBack);
    }
}

void SetClipboardText(HWND owner, const std::wstring& text)
{
    ASSERT_TRUE(OpenClipboard(owner));
    EmptyClipboard();
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t));
    ASSERT_NE(memory, nullptr);
    std::copy(text.c_str(), text.c_str() + text.size() + 1, static_cast<wchar_t*>(GlobalLock(memory)));
    GlobalUnlock(memory);
    EXPECT_NE(SetClipboardData(CF_UNICODETEXT, memory), nullptr);
    CloseClipboard();
}

// Whatever way a text enters a field, the field holds it as the character
// set carries it, a missing character (one outside the 16-bit range too)
// as one "?" at once; so Edit3 shows after encrypt and decrypt exactly what
// Edit1 shows, and the control's undo takes the entry back and again.
TEST_F(Win32Form, FieldsHoldWhatTheCharsetCarries)
{
    enum class Way { Typed, InputMethod, Paste, CtrlV, ShiftInsert, Set, Replaced };
    struct Case {
        Way way;
        const char* name;
        const char* charset;
        std::string text;  // UTF-8
        std::string shown;
        std::string bytes;
    };
    const std::string mixed = "\u039a\u03b1\u03bb\u03b7\u03bc\u03ad\u03c1\u03b1 \U0001F600 caf\u00e9 \u6f22\u5b57";
    const std::pair<Way, const char*> ways[] = {
        {Way::Typed, "typed"},
        {Way::InputMethod, "input method"},
        {Way::Paste, "WM_PASTE"},
        {Way::CtrlV, "Ctrl+V"},
        {Way::ShiftInsert, "Shift+Insert"},
        {Way::Set, "WM_SETTEXT"},
        {Way::Replaced, "EM_REPLACESEL"},
    };
    std::vector<Case> cases;
    const auto everyWay = [&](const char* charset, const std::string& text, const std::string& shown,
                              const std::string& bytes) {
        for (const auto& [way, name] : ways)
            cases.push_back({way, name, charset, text, shown, bytes});
    };
    // clang-format off
    everyWay("windows-1252", "Gr\u00fc\u00dfe \u20ac", "Gr\u00fc\u00dfe \u20ac", "Gr\xFC\xDF" "e \x80");
    everyWay("windows-1252", mixed,                  "???????? ? caf\u00e9 ??", "???????? ? caf\xE9 ??");
    everyWay("windows-1252", "a\U0001F600b",          "a?b",                    "a?b");
    // A pasted text is taken up to its first line break, whether the field
    // changes it or the control pastes it itself.
    for (const Way way : {Way::Paste, Way::CtrlV}) {
        cases.push_back({way, "two lines", "windows-1252", "a\u6f22\r\nb", "a?", "a?"});
        cases.push_back({way, "two lines", "windows-1252", "ab\r\ncd",     "ab", "ab"});
    }
    everyWay("cp932",        "\u3042\u00e9\u6f22",    "\u3042?\u6f22",          "\x82\xA0?\x8A\xBF");
    everyWay("UTF-8",        mixed,                  mixed,                    mixed);
    // clang-format on
    const char* openWith = nullptr;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + ", " + c.charset + ", " + c.text);
        if (openWith == nullptr || std::string_view(openWith) != c.charset) {
            testsupport::SetEnvironment("TEXTCIPHER_ENCODING", c.charset);
            OpenForm();
            openWith = c.charset;
        }
        HWND edit = Control("Edit1");
        SetText(edit, "");
        SetFocus(edit);
        const std::wstring wide = platform::Utf8ToWide(c.text);
        switch (c.way) {
            case Way::Typed:
            case Way::InputMethod:
                for (const wchar_t unit : wide)
                    PostMessageW(edit, c.way == Way::Typed ? WM_CHAR : WM_IME_CHAR, unit, 1);
                break;
            case Way::Paste:
                SetClipboardText(form_, wide);
                PostMessageW(edit, WM_PASTE, 0, 0);
                break;
            case Way::CtrlV:
                SetClipboardText(form_, wide);
                PostMessageW(edit, WM_CHAR, 0x16, 1);
                break;
            case Way::ShiftInsert: {
                SetClipboardText(form_, wide);
                BYTE keys[256] = {};
                GetKeyboardState(keys);
                keys[VK_SHIFT] = 0x80;
                SetKeyboardState(keys);
                SendMessageW(edit, WM_KEYDOWN, VK_INSERT, 1);
                keys[VK_SHIFT] = 0;
                SetKeyboardState(keys);
                break;
            }
            case Way::Set:
                SetText(edit, c.text);
                break;
            case Way::Replaced:
                SendMessageW(edit, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(wide.c_str()));
                break;
        }
        Pump();
        EXPECT_EQ(Utf8TextByMessage(edit), c.shown);
        Click("encrypt");
        EXPECT_EQ(Utf8TextByMessage(Control("Edit2")), textcipher::EncryptTextToHex(c.bytes, "731"));
        Click("decrypt");
        EXPECT_EQ(Utf8TextByMessage(Control("Edit3")), c.shown);
        if (c.way == Way::Set) {
            EXPECT_EQ(SendMessageW(edit, EM_CANUNDO, 0, 0), FALSE);
            continue;
        }
        // The control's one step of undo, back to the empty field, and undone.
        EXPECT_NE(SendMessageW(edit, EM_CANUNDO, 0, 0), FALSE);
        SendMessageW(edit, EM_UNDO, 0, 0);
        EXPECT_EQ(Utf8TextByMessage(edit), "");
        SendMessageW(edit, EM_UNDO, 0, 0);
        EXPECT_EQ(Utf8TextByMessage(edit), c.shown);
    }
}

TEST_F(Win32Form, FailuresEndInTheErrorBox)
{
    struct Case {
        const char* ciphertext;
        const wchar_t* message;
    };
    const Case cases[] = {
        {"Edit2", L"'0xit' is not a valid integer value."},
        {"", L"Stream read error."},
        {"0500000000", L"Invalid buffer size for decryption."},
        {"05000000G4", L"'0xG4' is not a valid integer value."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ciphertext);
        SetText(Control("Edit2"), c.ciphertext);
        SetText(Control("Edit3"), "Edit3");
        SetFocus(Control("decrypt"));
        const std::vector<SeenBox> boxes = ClickExpectingBoxes("decrypt");
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, c.message);
        EXPECT_EQ(boxes[0].caption, application_->Title());
        EXPECT_EQ(boxes[0].buttons, std::vector<std::wstring>{L"OK"});
        EXPECT_TRUE(boxes[0].errorIcon);
        EXPECT_FALSE(boxes[0].formEnabled);
        // Afterwards: the fields as they were, the form enabled and active,
        // the focus where it was.
        EXPECT_EQ(Utf8TextByMessage(Control("Edit3")), "Edit3");
        EXPECT_EQ(Utf8TextByMessage(Control("Edit2")), c.ciphertext);
        EXPECT_TRUE(IsWindowEnabled(form_));
        EXPECT_EQ(GetActiveWindow(), form_);
        EXPECT_EQ(GetFocus(), Control("decrypt"));
    }
    // And both commands work again.
    SetText(Control("Edit1"), "still here");
    Click("encrypt");
    Click("decrypt");
    EXPECT_EQ(Utf8TextByMessage(Control("Edit3")), "still here");
}

TEST_F(Win32Form, Keyboard)
{
    // Tab goes to the next control in tab order and selects a field's text.
    Key(Control("Edit1"), VK_TAB);
    EXPECT_EQ(GetFocus(), Control("Edit2"));
    EXPECT_EQ(Selection(Control("Edit2")), std::make_pair(DWORD{0}, DWORD{5}));
    // Enter and Escape in a field do nothing: no command runs, the window
    // stays.
    Key(Control("Edit2"), VK_RETURN);
    Key(Control("Edit2"), VK_ESCAPE);
    EXPECT_TRUE(IsWindowVisible(form_));
    EXPECT_EQ(Utf8TextByMessage(Control("Edit3")), "Edit3");
    // Space on a focused button presses it.
    SetFocus(Control("encrypt"));
    Key(Control("encrypt"), VK_SPACE);
    EXPECT_EQ(Utf8TextByMessage(Control("Edit2")), textcipher::EncryptTextToHex("Edit1", "731"));
    // So does Enter, as on any focused push button of the system.
    SetFocus(Control("decrypt"));
    Key(Control("decrypt"), VK_RETURN);
    EXPECT_EQ(Utf8TextByMessage(Control("Edit3")), "Edit1");
}

// Ctrl+A in a field selects its whole text, wherever the caret was, and
// types nothing; in every field and under a code page and UTF-8, whose
// fields take typed keys by different roads.
TEST_F(Win32Form, CtrlASelectsTheWholeText)
{
    const auto withControl = [](bool down) {
        BYTE keys[256] = {};
        GetKeyboardState(keys);
        keys[VK_CONTROL] = down ? 0x80 : 0;
        SetKeyboardState(keys);
    };
    for (const char* charset : {"windows-1252", "UTF-8"}) {
        testsupport::SetEnvironment("TEXTCIPHER_ENCODING", charset);
        OpenForm();
        for (const char* name : {"Edit1", "Edit2", "Edit3"}) {
            SCOPED_TRACE(std::string(name) + ", " + charset);
            HWND edit = Control(name);
            SetText(edit, "caf\u00e9 au lait");
            SetFocus(edit);
            SendMessageW(edit, EM_SETSEL, 3, 3);
            withControl(true);
            Key(edit, 'A');
            withControl(false);
            EXPECT_EQ(Selection(edit), std::make_pair(DWORD{0}, DWORD{12}));
            EXPECT_EQ(Utf8TextByMessage(edit), "caf\u00e9 au lait");
            EXPECT_EQ(GetFocus(), edit);
            // Without Ctrl the key types "a", over the selection.
            Key(edit, 'A');
            EXPECT_EQ(Utf8TextByMessage(edit), "a");
        }
    }
}

// The thick border of the default button goes with the focus, as in a
// dialog: on a push button that has the focus (where Enter presses it), on no
// button while a field has it (where Enter does nothing), however the focus
// came there.
TEST_F(Win32Form, DefaultButtonLookFollowsTheFocus)
{
    const auto withLook = [&] {
        std::vector<std::string> buttons;
        for (const char* name : {"encrypt", "decrypt"}) {
            HWND button = Control(name);
            const bool style = (GetWindowLongW(button, GWL_STYLE) & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
            const bool code = (SendMessageW(button, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON) != 0;
            EXPECT_EQ(style, code) << name;
            if (style)
                buttons.emplace_back(name);
        }
        return buttons;
    };
    const auto click = [&](const char* name) {
        PostMessageW(Control(name), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
        PostMessageW(Control(name), WM_LBUTTONUP, 0, MAKELPARAM(3, 3));
        Pump();
        EXPECT_EQ(GetFocus(), Control(name));
    };
    using Names = std::vector<std::string>;
    EXPECT_EQ(withLook(), Names{});
    SetFocus(Control("Edit3"));
    Key(Control("Edit3"), VK_TAB);
    ASSERT_EQ(GetFocus(), Control("encrypt"));
    EXPECT_EQ(withLook(), Names{"encrypt"});
    click("Edit1");
    EXPECT_EQ(withLook(), Names{});
    SetText(Control("Edit2"), textcipher::EncryptTextToHex("clicked", "731"));
    click("decrypt");
    EXPECT_EQ(Utf8TextByMessage(Control("Edit3")), "clicked");
    EXPECT_EQ(withLook(), Names{"decrypt"});
    Key(Control("decrypt"), VK_TAB);
    ASSERT_EQ(GetFocus(), Control("Edit1"));
    EXPECT_EQ(withLook(), Names{});
    click("encrypt");
    EXPECT_EQ(withLook(), Names{"encrypt"});
    // Enter presses the button that shows it.
    SetText(Control("Edit1"), "by Enter");
    Key(Control("encrypt"), VK_RETURN);
    EXPECT_EQ(Utf8TextByMessage(Control("Edit2")), textcipher::EncryptTextToHex("by Enter", "731"));
    EXPECT_EQ(withLook(), Names{"encrypt"});
    // A box of a failing command takes the focus for a while, and gives it
    // back with the look.
    SetText(Control("Edit2"), "");
    SetFocus(Control("decrypt"));
    ASSERT_EQ(ClickExpectingBoxes("decrypt").size(), 1u);
    EXPECT_EQ(GetFocus(), Control("decrypt"));
    EXPECT_EQ(withLook(), Names{"decrypt"});
}

// What a screen reader hears as the name of control; nothing when the
// system gives none.
std::optional<std::wstring> AccessibleName(HWND control)
{
    IAccessible* accessible = nullptr;
    if (FAILED(AccessibleObjectFromWindow(control, static_cast<DWORD>(OBJID_CLIENT), IID_IAccessible,
                                          reinterpret_cast<void**>(&accessible))) ||
        accessible == nullptr)
        return std::nullopt;
    VARIANT self;
    VariantInit(&self);
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    BSTR name = nullptr;
    std::optional<std::wstring> result;
    if (accessible->get_accName(self, &name) == S_OK && name != nullptr)
        result.emplace(name, SysStringLen(name));
    SysFreeString(name);
    accessible->Release();
    return result;
}

// Why this system hands no annotated name to a screen reader, tried on a
// window of the test's own; empty when it does.
std::string WhyNoAnnotatedNames()
{
    HWND probe = CreateWindowExW(0, L"BUTTON", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    if (probe == nullptr)
        return "no window to try it on";
    IAccPropServices* services = nullptr;
    std::string why;
    if (FAILED(CoCreateInstance(CLSID_AccPropServices, nullptr, CLSCTX_INPROC_SERVER, IID_IAccPropServices,
                                reinterpret_cast<void**>(&services)))) {
        why = "CLSID_AccPropServices cannot be created";
    } else {
        const HRESULT set =
            services->SetHwndPropStr(probe, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF, PROPID_ACC_NAME, L"probe");
        if (FAILED(set)) {
            char code[16];
            std::snprintf(code, sizeof code, "0x%08lX", static_cast<unsigned long>(set));
            why = std::string("IAccPropServices::SetHwndPropStr answers ") + code;
        } else if (AccessibleName(probe) != std::wstring(L"probe")) {
            why = "get_accName does not give the annotated name";
        }
        MSAAPROPID name = PROPID_ACC_NAME;
        services->ClearHwndProps(probe, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF, &name, 1);
        services->Release();
    }
    DestroyWindow(probe);
    return why;
}

// Each control is announced by the description's accessible name, not as
// "edit" or by its text.
TEST_F(Win32Form, ControlsHaveTheDescribedAccessibleNames)
{
    const HRESULT apartment = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    ASSERT_TRUE(SUCCEEDED(apartment));
    if (const std::string why = WhyNoAnnotatedNames(); !why.empty()) {
        CoUninitialize();
        // Wine 8 answers E_NOTIMPL (0x80004001).
        GTEST_SKIP() << "this system's Active Accessibility keeps no annotated names: " << why;
    }
    for (const textcipher::TControlDescription& control : TForm1::Description.controls) {
        const std::string name(control.name);
        EXPECT_EQ(AccessibleName(Control(name.c_str())), platform::Utf8ToWide(control.accessibleName)) << name;
    }
    CoUninitialize();
}

// A click in a field puts the caret there and selects nothing.
TEST_F(Win32Form, MouseEntryKeepsTheSelectionEmpty)
{
    HWND edit = Control("Edit3");
    PostMessageW(edit, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 5));
    PostMessageW(edit, WM_LBUTTONUP, 0, MAKELPARAM(2, 5));
    Pump();
    EXPECT_EQ(GetFocus(), edit);
    const auto [start, end] = Selection(edit);
    EXPECT_EQ(start, end);
}

// Closing the form, by its close button or its system menu, ends the loop
// with exit code 0.
TEST_F(Win32Form, ClosingEndsTheLoop)
{
    struct Case {
        const char* way;
        UINT message;
        WPARAM wParam;
    };
    const Case cases[] = {{"close button", WM_CLOSE, 0}, {"system menu", WM_SYSCOMMAND, SC_CLOSE}};
    for (const Case& c : cases) {
        if (&c != cases)
            OpenForm();
        PostMessageW(form_, c.message, c.wParam, 0);
        EXPECT_EQ(Pump(), std::optional<int>(0)) << c.way;
        EXPECT_FALSE(IsWindow(form_)) << c.way;
    }
}

// Run hands on the exit code WM_QUIT carries, which wWinMain returns.
TEST_F(Win32Form, RunEndsWithTheLoopsExitCode)
{
    PostQuitMessage(5);
    EXPECT_EQ(application_->Run(SW_SHOWNORMAL), 5);
}

// Refuses, on this thread and for as long as it lives, to create any window
// of one class, as the system refuses a control it cannot make.
class RefusedWindowClass {
public:
    explicit RefusedWindowClass(const wchar_t* className)
    {
        refused_ = className;
        hook_ = SetWindowsHookExW(WH_CBT, &RefusedWindowClass::Hook, nullptr, GetCurrentThreadId());
    }
    ~RefusedWindowClass()
    {
        UnhookWindowsHookEx(hook_);
        refused_ = nullptr;
    }
    RefusedWindowClass(const RefusedWindowClass&) = delete;
    RefusedWindowClass& operator=(const RefusedWindowClass&) = delete;

    bool Installed() const { return hook_ != nullptr; }

private:
    static LRESULT CALLBACK Hook(int code, WPARAM wParam, LPARAM lParam)
    {
        if (code == HCBT_CREATEWND && refused_ != nullptr && ClassName(reinterpret_cast<HWND>(wParam)) == refused_)
            return 1;
        return CallNextHookEx(nullptr, code, wParam, lParam);
    }

    static inline const wchar_t* refused_ = nullptr;
    HHOOK hook_ = nullptr;
};

std::vector<HWND> ThreadWindows()
{
    std::vector<HWND> windows;
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND window, LPARAM found) -> BOOL {
            reinterpret_cast<std::vector<HWND>*>(found)->push_back(window);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&windows));
    return windows;
}

// A form whose construction fails once its window exists (the system makes
// its fields, then refuses its first button) leaves no window behind, and no
// window whose messages reach the object that is gone; the application makes
// its form afterwards as ever.
TEST(Win32FormConstruction, FailingAfterTheWindowExistsLeavesNoWindow)
{
    testsupport::SetEnvironment("TEXTCIPHER_ENCODING", std::nullopt);
    TApplication application;
    ASSERT_TRUE(application.Initialize());
    {
        const RefusedWindowClass refused(L"Button");
        ASSERT_TRUE(refused.Installed());
        EXPECT_THROW(application.CreateForm<TForm1>(), std::runtime_error);
    }
    EXPECT_EQ(FindWindowW(L"TForm1", nullptr), nullptr);
    // What a window hears in its life, sent to whatever window is left.
    for (HWND window : ThreadWindows()) {
        SendMessageW(window, WM_ACTIVATE, WA_ACTIVE, 0);
        SendMessageW(window, WM_COMMAND, MAKEWPARAM(IDOK, 0), 0);
        SendMessageW(window, WM_SIZE, SIZE_RESTORED, MAKELPARAM(300, 200));
    }
    EXPECT_EQ(application.ProcessMessages(), std::nullopt);
    EXPECT_EQ(FindWindowW(L"TForm1", nullptr), nullptr);
    EXPECT_TRUE(IsWindow(application.Handle()));

    auto& form = application.CreateForm<TForm1>();
    EXPECT_EQ(FindWindowW(L"TForm1", nullptr), form.Handle());
    EXPECT_EQ(Utf8TextByMessage(form.Control("Edit1")), "Edit1");
}

// The shared rule (tests/form) with "\\" and the system's case mapping.
TEST(Win32Application, TitleRule)
{
    const std::pair<const wchar_t*, const wchar_t*> cases[] = {
        {L"C:\\Program Files\\textcipher\\textcipher.exe", L"textcipher"},
        {L"C:\\dir.with.dots\\Prog.exe", L"Prog"},
        {L"\\\\server\\share\\\u00c9COLE.exe", L"\u00c9cole"},
        {L"C:\\x\\\u00c4\u00d6\u00dc.exe", L"\u00c4\u00f6\u00fc"},
        {L"C:\\x\\\u0391\u0392\u0393.exe", L"\u0391\u03b2\u03b3"},
    };
    for (const auto& [path, title] : cases)
        EXPECT_EQ(textcipher::win32::ApplicationTitle(path), title) << platform::WideToUtf8(path);
}

TEST(Win32Application, ShowCommandRule)
{
    const std::pair<int, int> cases[] = {
        {SW_SHOWMAXIMIZED, SW_SHOWMAXIMIZED},
        {SW_SHOWMINNOACTIVE, SW_SHOWMINNOACTIVE},
        {SW_SHOWNORMAL, SW_SHOWNORMAL},
        {SW_HIDE, SW_SHOWNORMAL},
        {SW_SHOWMINIMIZED, SW_SHOWNORMAL},
        {SW_SHOWDEFAULT, SW_SHOWNORMAL},
        {SW_SHOW, SW_SHOWNORMAL},
    };
    for (const auto& [started, shown] : cases)
        EXPECT_EQ(textcipher::win32::FormShowCommand(started), shown) << started;
}

}  // namespace
