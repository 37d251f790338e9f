// The real Win32 TForm1 through a few thousand seeded random actions, each
// entered as the system delivers a user's: keys and mouse clicks by
// SendInput, so that they come through the message loop (IsDialogMessage,
// TranslateMessage) to whichever control has the focus; pastes through the
// real clipboard. Typing, pasting, selecting, Tab and Shift+Tab, Enter and
// Escape, both buttons by mouse, Space and Enter, the failure box and its
// dismissal by Enter, Escape, Space or a click on OK, a new key text, and a
// new character set (a new application). After every action the window is
// held to a model that knows the rules of the form and nothing of its code:
// what each field shows, which part of the focused field is selected, where
// the focus is, which button looks like the default, whether a box is open
// and what it says. Ciphertext texts come from the independent AES. At the
// end, the GDI and USER objects are held to what they were at step 1000.

#include "window/TForm1.h"

#include "win32/TApplication.h"

#include "Environment.h"
#include "Oracle.h"
#include "TestSupport.h"
#include "WindowMessages.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <iostream>
#include <mutex>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

using textcipher::TForm1;
using textcipher::win32::TApplication;
using testsupport::TextByMessage;

constexpr std::array<const char*, 5> TabOrder = {"Edit1", "Edit2", "Edit3", "encrypt", "decrypt"};
constexpr std::size_t Fields = 3;

int Steps()
{
    const char* text = std::getenv("TEXTCIPHER_WORKOUT_STEPS");
    return text != nullptr ? std::atoi(text) : 3000;
}

// ---------------------------------------------------------------------------
// The model's own knowledge of the two character sets: windows-1252, the
// ANSI code page under Wine here, and UTF-8.

// Bytes 0x80 to 0x9F of windows-1252; the five it leaves undefined stand for
// the C1 controls of their value, as Windows' table has them.
constexpr std::array<wchar_t, 32> Windows1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

std::optional<char> To1252(wchar_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return static_cast<char>(c);
    const auto* found = std::find(Windows1252High.begin(), Windows1252High.end(), c);
    if (found == Windows1252High.end())
        return std::nullopt;
    return static_cast<char>(0x80 + (found - Windows1252High.begin()));
}

bool IsHigh(wchar_t c)
{
    return c >= 0xD800 && c <= 0xDBFF;
}

bool IsLow(wchar_t c)
{
    return c >= 0xDC00 && c <= 0xDFFF;
}

// UTF-8 and UTF-16 by the system's conversions, a broken sequence U+FFFD.
std::string Utf8Of(std::wstring_view wide)
{
    if (wide.empty())
        return {};
    const int n = static_cast<int>(wide.size());
    std::string utf8(
        static_cast<std::size_t>(WideCharToMultiByte(CP_UTF8, 0, wide.data(), n, nullptr, 0, nullptr, nullptr)), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), n, utf8.data(), static_cast<int>(utf8.size()), nullptr, nullptr);
    return utf8;
}

std::wstring Utf16Of(std::string_view utf8)
{
    if (utf8.empty())
        return {};
    const int n = static_cast<int>(utf8.size());
    std::wstring wide(static_cast<std::size_t>(MultiByteToWideChar(CP_UTF8, 0, utf8.data(), n, nullptr, 0)), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), n, wide.data(), static_cast<int>(wide.size()));
    return wide;
}

struct TCharsetModel {
    const char* setting;  // TEXTCIPHER_ENCODING, or nullptr for the ANSI code page
    bool utf8;

    // A text as a field holds it once it has entered: under windows-1252
    // each character the page lacks is one "?", a pair of halves too.
    std::wstring Carried(std::wstring_view text) const
    {
        if (utf8)
            return std::wstring(text);
        std::wstring out;
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (IsHigh(text[i]) && i + 1 < text.size() && IsLow(text[i + 1]))
                ++i;
            out.push_back(To1252(text[i]) ? text[i] : L'?');
        }
        return out;
    }

    std::string Bytes(std::wstring_view text) const
    {
        if (utf8)
            return Utf8Of(text);
        std::string out;
        for (const wchar_t c : text)
            out.push_back(To1252(c).value_or('?'));
        return out;
    }

    // Bytes as they show, up to nothing: windows-1252 by its table, UTF-8
    // as the system decodes it (a broken sequence as U+FFFD, which is the
    // system's to place).
    std::wstring Shown(std::string_view bytes) const
    {
        if (utf8)
            return Utf16Of(bytes);
        std::wstring out;
        for (const char b : bytes) {
            const auto u = static_cast<unsigned char>(b);
            out.push_back(u >= 0x80 && u < 0xA0 ? Windows1252High[u - 0x80u] : static_cast<wchar_t>(u));
        }
        return out;
    }
};

constexpr std::array<TCharsetModel, 3> Charsets = {{
    {nullptr, false},
    {"UTF-8", true},
    {"windows-1252", false},
}};

// ---------------------------------------------------------------------------
// The ciphertext text as the README gives it, on the independent AES.

std::string KeyOf(std::string_view keyText)
{
    std::string key(keyText.substr(0, 16));
    key.resize(16, '\0');
    return key;
}

std::string Encrypted(const std::string& text, std::string_view keyText)
{
    const auto n = static_cast<std::uint32_t>(text.size());
    std::string bytes;
    for (int shift = 0; shift < 32; shift += 8)
        bytes.push_back(static_cast<char>(n >> shift));
    return testsupport::Hex(bytes + oracle::EncryptECB(KeyOf(keyText), testsupport::ZeroFilled(text)));
}

int DigitOf(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// The field's text without the blanks a copy brings around a ciphertext
// text, which decrypt passes over: every one of them is a single UTF-16 unit.
std::wstring_view WithoutBlanks(std::wstring_view text)
{
    const auto blank = [](wchar_t c) {
        return (c >= L'\t' && c <= L'\r') || c == L' ' || c == 0x85 || c == 0xA0 || c == 0x1680 ||
               (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
               c == 0x3000 || c == 0xFEFF;
    };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

struct TDecrypted {
    std::string bytes;    // every decrypted byte
    std::string failure;  // or the message, in the character set's bytes
};

// Pairs of digits in either case, a lone last digit one byte of its value;
// the first piece that is not digits fails, then a text shorter than its
// header, then blocks that are not whole. The header's value is not read.
TDecrypted Decrypted(std::string_view hex, std::string_view keyText)
{
    std::string bytes;
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        const std::string_view piece = hex.substr(i, 2);
        int value = 0;
        for (const char c : piece) {
            const int digit = DigitOf(c);
            if (digit < 0)
                return {{}, "'0x" + std::string(piece) + "' is not a valid integer value."};
            value = value * 16 + digit;
        }
        bytes.push_back(static_cast<char>(value));
    }
    if (bytes.size() < 4)
        return {{}, "Stream read error."};
    bytes.erase(0, 4);
    if (bytes.size() % 16 != 0)
        return {{}, "Invalid buffer size for decryption."};
    return {bytes.empty() ? std::string() : oracle::DecryptECB(KeyOf(keyText), bytes), {}};
}

// ---------------------------------------------------------------------------
// Input as the system delivers it.

INPUT KeyInput(WORD key, bool up, wchar_t unit = 0)
{
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = unit != 0 ? 0 : key;
    input.ki.wScan = unit;
    input.ki.dwFlags = (up ? KEYEVENTF_KEYUP : 0) | (unit != 0 ? KEYEVENTF_UNICODE : 0);
    return input;
}

void Send(std::vector<INPUT> inputs)
{
    if (!inputs.empty())
        SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

// A key with modifiers held around it.
void Press(WORD key, std::initializer_list<WORD> held = {})
{
    std::vector<INPUT> inputs;
    for (const WORD h : held)
        inputs.push_back(KeyInput(h, false));
    inputs.push_back(KeyInput(key, false));
    inputs.push_back(KeyInput(key, true));
    for (const WORD h : held)
        inputs.push_back(KeyInput(h, true));
    Send(inputs);
}

// Letters, digits and space by their keys on the keyboard's layout, the rest
// as the characters an on-screen keyboard or an input tool sends.
void TypeKeys(std::wstring_view text)
{
    std::vector<INPUT> inputs;
    for (const wchar_t c : text) {
        const bool plain =
            (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9') || c == L' ';
        const SHORT scan = plain ? VkKeyScanW(c) : SHORT{-1};
        if (scan == -1 || (scan & 0x0600) != 0) {
            inputs.push_back(KeyInput(0, false, c));
            inputs.push_back(KeyInput(0, true, c));
            continue;
        }
        const auto key = static_cast<WORD>(scan & 0xFF);
        const bool shift = (scan & 0x0100) != 0;
        if (shift)
            inputs.push_back(KeyInput(VK_SHIFT, false));
        inputs.push_back(KeyInput(key, false));
        inputs.push_back(KeyInput(key, true));
        if (shift)
            inputs.push_back(KeyInput(VK_SHIFT, true));
    }
    Send(inputs);
}

void ClickAt(POINT point)
{
    const int width = GetSystemMetrics(SM_CXSCREEN);
    const int height = GetSystemMetrics(SM_CYSCREEN);
    std::vector<INPUT> inputs(3);
    for (INPUT& input : inputs) {
        input.type = INPUT_MOUSE;
        input.mi.dx = MulDiv(point.x, 65536, width) + 1;
        input.mi.dy = MulDiv(point.y, 65536, height) + 1;
        input.mi.dwFlags = MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_MOVE;
    }
    inputs[1].mi.dwFlags |= MOUSEEVENTF_LEFTDOWN;
    inputs[2].mi.dwFlags |= MOUSEEVENTF_LEFTUP;
    Send(inputs);
}

POINT CentreOf(HWND window)
{
    RECT r{};
    GetWindowRect(window, &r);
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

bool SetClipboardText(HWND owner, const std::wstring& text)
{
    // The system's clipboard manager may hold it for a moment.
    for (int attempt = 0; attempt < 50; ++attempt) {
        if (OpenClipboard(owner)) {
            EmptyClipboard();
            HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t));
            bool set = false;
            if (memory != nullptr) {
                std::copy(text.c_str(), text.c_str() + text.size() + 1, static_cast<wchar_t*>(GlobalLock(memory)));
                GlobalUnlock(memory);
                set = SetClipboardData(CF_UNICODETEXT, memory) != nullptr;
                if (!set)
                    GlobalFree(memory);
            }
            CloseClipboard();
            return set;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
}

// The GDI and USER objects the process holds. Wine answers GetGuiResources
// with 0, for want of it, but finds a GDI object by its handle's index
// alone; the USER objects a form makes and frees are its windows.
std::size_t GdiObjects()
{
    if (const DWORD n = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS); n != 0)
        return n;
    std::size_t n = 0;
    for (UINT_PTR index = 1; index <= 0xFFFF; ++index)
        if (GetObjectType(reinterpret_cast<HGDIOBJ>(index)) != 0)
            ++n;
    return n;
}

BOOL CALLBACK CountWindow(HWND, LPARAM count)
{
    ++*reinterpret_cast<std::size_t*>(count);
    return TRUE;
}

BOOL CALLBACK CountWindowTree(HWND window, LPARAM count)
{
    CountWindow(window, count);
    EnumChildWindows(window, &CountWindow, count);
    return TRUE;
}

std::size_t UserObjects()
{
    if (const DWORD n = GetGuiResources(GetCurrentProcess(), GR_USEROBJECTS); n != 0)
        return n;
    std::size_t n = 0;
    EnumThreadWindows(GetCurrentThreadId(), &CountWindowTree, reinterpret_cast<LPARAM>(&n));
    return n;
}

std::wstring ClassName(HWND window)
{
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    return name;
}

// ---------------------------------------------------------------------------
// The failure box, seen and dismissed from a second thread while the click
// waits in its modal loop.

enum class Dismissal { Enter, Escape, Space, ClickOK };
constexpr std::array<const char*, 4> DismissalNames = {"Enter", "Escape", "Space", "a click on OK"};

struct TSeenBox {
    std::wstring caption;
    std::wstring text;
    std::vector<std::wstring> buttons;
    bool formEnabled = true;
    bool dismissed = true;  // by the way asked, within the time
};

HWND FindBox(HWND owner)
{
    for (HWND window = FindWindowExW(nullptr, nullptr, L"#32770", nullptr); window != nullptr;
         window = FindWindowExW(nullptr, window, L"#32770", nullptr))
        if (GetWindow(window, GW_OWNER) == owner && IsWindowVisible(window))
            return window;
    return nullptr;
}

// One thread for the life of an application; armed for a click, it records
// and dismisses every box that opens until Seen.
class TBoxWatch {
public:
    TBoxWatch(HWND owner, HWND form) : owner_(owner), form_(form), thread_([this] { Watch(); }) {}
    ~TBoxWatch()
    {
        {
            const std::lock_guard lock(mutex_);
            quit_ = true;
        }
        wake_.notify_all();
        thread_.join();
    }
    TBoxWatch(const TBoxWatch&) = delete;
    TBoxWatch& operator=(const TBoxWatch&) = delete;

    void Arm(Dismissal way)
    {
        {
            const std::lock_guard lock(mutex_);
            way_ = way;
            seen_.clear();
            armed_ = true;
        }
        wake_.notify_all();
    }

    // Ends the watch, once a box in hand is done with: the boxes seen.
    std::vector<TSeenBox> Seen()
    {
        std::unique_lock lock(mutex_);
        armed_ = false;
        wake_.wait(lock, [this] { return !busy_; });
        return seen_;
    }

private:
    void Watch()
    {
        std::unique_lock lock(mutex_);
        while (!quit_) {
            if (!armed_) {
                wake_.wait(lock);
                continue;
            }
            busy_ = true;
            const Dismissal way = way_;
            lock.unlock();
            std::optional<TSeenBox> seen;
            if (HWND box = FindBox(owner_))
                seen = Handle(box, way);
            else
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            lock.lock();
            if (seen)
                seen_.push_back(*seen);
            busy_ = false;
            wake_.notify_all();
        }
    }

    TSeenBox Handle(HWND box, Dismissal way) const
    {
        // Until the box has its focus, which the keys go to.
        const auto settle = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        while (!BoxHasFocus(box) && std::chrono::steady_clock::now() < settle)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        TSeenBox seen = Read(box);
        Dismiss(box, way);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
        while (IsWindow(box) && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        if (IsWindow(box)) {
            seen.dismissed = false;
            PostMessageW(box, WM_COMMAND, IDOK, 0);
            while (IsWindow(box))
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return seen;
    }

    static bool BoxHasFocus(HWND box)
    {
        GUITHREADINFO info{};
        info.cbSize = sizeof info;
        if (!GetGUIThreadInfo(GetWindowThreadProcessId(box, nullptr), &info))
            return false;
        return info.hwndActive == box && info.hwndFocus != nullptr && IsChild(box, info.hwndFocus);
    }

    TSeenBox Read(HWND box) const
    {
        TSeenBox seen;
        seen.caption = TextByMessage(box);
        seen.formEnabled = IsWindowEnabled(form_) != FALSE;
        for (HWND child = GetWindow(box, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
            const std::wstring kind = ClassName(child);
            if (kind == L"Button")
                seen.buttons.push_back(TextByMessage(child));
            else if (kind == L"Static" && (GetWindowLongW(child, GWL_STYLE) & SS_TYPEMASK) != SS_ICON &&
                     !TextByMessage(child).empty())
                seen.text = TextByMessage(child);
        }
        return seen;
    }

    static void Dismiss(HWND box, Dismissal way)
    {
        switch (way) {
            case Dismissal::Enter:
                Press(VK_RETURN);
                break;
            case Dismissal::Escape:
                Press(VK_ESCAPE);
                break;
            case Dismissal::Space:
                Press(VK_SPACE);
                break;
            case Dismissal::ClickOK:
                if (HWND ok = GetDlgItem(box, IDOK))
                    ClickAt(CentreOf(ok));
                break;
        }
    }

    HWND owner_;
    HWND form_;
    std::mutex mutex_;
    std::condition_variable wake_;
    Dismissal way_ = Dismissal::Enter;
    bool armed_ = false;
    bool busy_ = false;
    bool quit_ = false;
    std::vector<TSeenBox> seen_;
    std::thread thread_;
};

// ---------------------------------------------------------------------------
// What the window must be.

struct TFieldModel {
    std::wstring text;
    std::size_t anchor = 0;  // where the selection began
    std::size_t caret = 0;   // where it ends, and the caret is

    std::size_t Start() const { return std::min(anchor, caret); }
    std::size_t End() const { return std::max(anchor, caret); }
    void Replace(std::wstring_view entered)
    {
        text.replace(Start(), End() - Start(), entered);
        anchor = caret = Start() + entered.size();
    }
    void SelectAll()
    {
        anchor = 0;
        caret = text.size();
    }
};

struct TModel {
    std::array<TFieldModel, Fields> fields;
    std::size_t focus = 0;               // in TabOrder
    std::optional<std::string> keyText;  // TEXTCIPHER_KEY_TEXT, UTF-8; nothing for unset

    TFieldModel* Focused() { return focus < Fields ? &fields[focus] : nullptr; }
};

// Texts for the fields: ASCII, characters windows-1252 has and lacks, one
// beyond U+FFFF; pasted ones also controls and line breaks.
const std::wstring TypedPool = L"abcXYZ019 .,;!?'\"()$+-x\u00e9\u00fc\u00df\u20ac\u039a\u6f22\U0001F600";
// A lone CR is left out: Wine's control ends a pasted line at LF only.
const std::array<std::wstring, 5> PastedExtra = {L"\t", L"\u0001", L"\u001f", L"\r\n", L"\n"};
const std::wstring HexDigits = L"0123456789ABCDEFabcdef";
const std::wstring NotDigits = L"G x-$z\u00e9";

const std::array<std::optional<std::string>, 7> KeyTexts = {
    std::nullopt,
    std::string(),
    std::string("my key"),
    std::string("Schl\u00fcssel"),
    std::string("a key text of more than sixteen bytes"),
    std::string("\u6f22\u5b57 key"),
    std::string("\U0001F600\u20ac"),
};

// Where a crash was, so that it can be replayed too; printed by the filter
// of unhandled exceptions, which ends the process instead of a debugger.
std::string crashReport;

class Win32Workout : public ::testing::Test {
protected:
    void TearDown() override
    {
        watch_.reset();
        application_.reset();
        testsupport::SetEnvironment("TEXTCIPHER_KEY_TEXT", std::nullopt);
        testsupport::SetEnvironment("TEXTCIPHER_ENCODING", std::nullopt);
    }

    // A new application under a character set, its form as it starts.
    void Open(const TCharsetModel& charset)
    {
        watch_.reset();
        application_.reset();
        testsupport::SetEnvironment("TEXTCIPHER_ENCODING", charset.setting != nullptr
                                                               ? std::optional<std::string>(charset.setting)
                                                               : std::nullopt);
        charset_ = &charset;
        application_.emplace();
        ASSERT_TRUE(application_->Initialize());
        window_ = &application_->CreateForm<TForm1>();
        form_ = window_->Handle();
        watch_.emplace(application_->Handle(), form_);
        ShowWindow(form_, SW_SHOWNORMAL);
        SetForegroundWindow(form_);
        Pump();
        model_.focus = 0;
        for (std::size_t i = 0; i < Fields; ++i)
            model_.fields[i] = {std::wstring(TabOrder[i], TabOrder[i] + 5), 0, 0};
        model_.fields[0].SelectAll();
    }

    HWND Control(std::size_t index) const { return window_->Control(TabOrder[index]); }

    // Until the input and what it set off have been handled.
    void Pump()
    {
        for (int quiet = 0, i = 0; quiet < 2 && i < 200; ++i) {
            ASSERT_EQ(application_->ProcessMessages(), std::nullopt) << "the loop was told to end";
            if (GetQueueStatus(QS_ALLINPUT) == 0)
                ++quiet;
            else
                quiet = 0;
        }
    }

    std::size_t Below(std::size_t n) { return static_cast<std::size_t>(generator_() % n); }

    std::wstring RandomText(std::size_t length, bool pasted)
    {
        std::wstring text;
        while (text.size() < length) {
            if (pasted && Below(12) == 0) {
                text += PastedExtra[Below(PastedExtra.size())];
                continue;
            }
            const std::size_t at = Below(TypedPool.size());
            if (IsLow(TypedPool[at]))
                continue;
            text.push_back(TypedPool[at]);
            if (IsHigh(TypedPool[at]))
                text.push_back(TypedPool[at + 1]);
        }
        return text;
    }

    std::wstring RandomHex(std::size_t length)
    {
        std::wstring text;
        for (std::size_t i = 0; i < length; ++i)
            text.push_back(Below(40) == 0 ? NotDigits[Below(NotDigits.size())] : HexDigits[Below(HexDigits.size())]);
        return text;
    }

    std::string KeyTextBytes() const
    {
        return charset_->Bytes(charset_->Carried(Utf16Of(model_.keyText.value_or("731"))));
    }

    // --- actions ---------------------------------------------------------

    // A click on a control, each one some way from the one before, so that
    // no two make a double click.
    void Click(HWND control)
    {
        POINT point = CentreOf(control);
        point.x += (clicks_++ % 2 == 0) ? 15 : -15;
        ClickAt(point);
    }

    void Type()
    {
        TFieldModel* field = model_.Focused();
        const std::wstring text =
            model_.focus == 1 && Below(2) == 0 ? RandomHex(1 + Below(12)) : RandomText(1 + Below(12), false);
        Note("type \"" + Utf8Of(text) + "\"");
        TypeKeys(text);
        field->Replace(charset_->Carried(text));
    }

    void Paste(std::wstring text)
    {
        TFieldModel* field = model_.Focused();
        const std::size_t way = Below(3);
        Note(std::string(way == 0   ? "Ctrl+V"
                         : way == 1 ? "Shift+Insert"
                                    : "WM_PASTE") +
             " of " + std::to_string(text.size()) + " units \"" + Utf8Of(text.substr(0, 60)) + "\"");
        ASSERT_TRUE(SetClipboardText(form_, text)) << "the clipboard cannot be had";
        if (way == 0)
            Press('V', {VK_CONTROL});
        else if (way == 1)
            Press(VK_INSERT, {VK_SHIFT});
        else
            PostMessageW(GetFocus(), WM_PASTE, 0, 0);
        // A single-line field takes the first line.
        field->Replace(charset_->Carried(text.substr(0, text.find_first_of(L"\r\n"))));
    }

    void PasteSomething()
    {
        if (model_.focus == 1 && Below(3) != 0) {
            // A ciphertext text of the first field, cut somewhere or spoilt.
            std::wstring hex = Utf16Of(Encrypted(charset_->Bytes(model_.fields[0].text), KeyTextBytes()));
            if (Below(2) == 0)
                hex.resize(Below(hex.size() + 1));
            if (Below(4) == 0 && !hex.empty())
                hex[Below(hex.size())] = NotDigits[Below(NotDigits.size())];
            if (Below(4) == 0)
                std::transform(hex.begin(), hex.end(), hex.begin(),
                               [](wchar_t c) { return c >= L'A' && c <= L'F' ? static_cast<wchar_t>(c + 32) : c; });
            Paste(Below(3) == 0 ? hex + L"\r\n" + RandomHex(Below(40)) : hex);
        } else if (model_.focus == 1) {
            Paste(RandomHex(Below(100)));
        } else {
            Paste(RandomText(Below(Below(30) == 0 ? 5000 : 300), true));
        }
    }

    void Select()
    {
        TFieldModel* field = model_.Focused();
        switch (Below(6)) {
            case 0:
                Note("Ctrl+A");
                Press('A', {VK_CONTROL});
                field->SelectAll();
                break;
            case 1:
                Note("Home");
                Press(VK_HOME);
                field->anchor = field->caret = 0;
                break;
            case 2:
                Note("End");
                Press(VK_END);
                field->anchor = field->caret = field->text.size();
                break;
            case 3:
                Note("Shift+Home");
                Press(VK_HOME, {VK_SHIFT});
                field->caret = 0;
                break;
            case 4:
                Note("Shift+End");
                Press(VK_END, {VK_SHIFT});
                field->caret = field->text.size();
                break;
            default:
                // Backspace, where the unit before the caret is a whole
                // character: the control's step over a pair of halves is
                // the system's business.
                if (field->Start() == field->End() && (field->caret == 0 || IsLow(field->text[field->caret - 1])))
                    return;
                Note("Backspace");
                Press(VK_BACK);
                if (field->Start() == field->End()) {
                    field->anchor = --field->caret;
                    field->text.erase(field->caret, 1);
                } else {
                    field->Replace(L"");
                }
                break;
        }
    }

    void Tab(bool backwards)
    {
        Note(backwards ? "Shift+Tab" : "Tab");
        if (backwards)
            Press(VK_TAB, {VK_SHIFT});
        else
            Press(VK_TAB);
        model_.focus = (model_.focus + (backwards ? TabOrder.size() - 1 : 1)) % TabOrder.size();
        // The dialog keyboard selects the whole text of a field it enters.
        if (TFieldModel* field = model_.Focused())
            field->SelectAll();
    }

    // Enter or Escape where a field has the focus: nothing.
    void KeyInField()
    {
        const bool enter = Below(2) == 0;
        Note(enter ? "Enter in a field" : "Escape in a field");
        Press(static_cast<WORD>(enter ? VK_RETURN : VK_ESCAPE));
    }

    // A click in a field: the focus there, the caret where the mouse was,
    // which is the system's to work out from the font, so the model takes
    // it from the control and holds it to an empty selection.
    void ClickField()
    {
        const std::size_t index = Below(Fields);
        Note(std::string("click in ") + TabOrder[index]);
        Click(Control(index));
        Pump();
        model_.focus = index;
        DWORD start = 0;
        DWORD end = 0;
        SendMessageW(Control(index), EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
        EXPECT_EQ(start, end) << "a click selected text";
        model_.fields[index].anchor = model_.fields[index].caret = start;
    }

    void NewKeyText()
    {
        model_.keyText = KeyTexts[Below(KeyTexts.size())];
        Note("key text " + (model_.keyText ? "\"" + *model_.keyText + "\"" : std::string("unset")));
        testsupport::SetEnvironment("TEXTCIPHER_KEY_TEXT", model_.keyText);
    }

    // A button pressed by the mouse, or by Space or Enter where it has the
    // focus; a failing command's box dismissed in one of its ways.
    void Command()
    {
        std::size_t button = 3 + Below(2);
        enum { Mouse, SpaceKey, EnterKey } by = Mouse;
        if (model_.focus >= Fields && Below(3) != 0) {
            button = model_.focus;
            by = Below(2) == 0 ? SpaceKey : EnterKey;
        }
        const bool encrypt = button == 3;
        const auto way = static_cast<Dismissal>(Below(4));
        Note(std::string(TabOrder[button]) +
             (by == Mouse      ? " by mouse"
              : by == SpaceKey ? " by Space"
                               : " by Enter") +
             ", a box to be dismissed by " + DismissalNames[static_cast<std::size_t>(way)]);

        // What it must do, worked out beforehand.
        const std::string keyText = KeyTextBytes();
        TFieldModel& input = model_.fields[encrypt ? 0 : 1];
        TFieldModel& output = model_.fields[encrypt ? 1 : 2];
        const std::string inputBytes =
            charset_->Bytes(encrypt ? std::wstring_view(input.text) : WithoutBlanks(input.text));
        std::string result;
        std::string failure;
        if (encrypt) {
            result = Encrypted(inputBytes, keyText);
        } else {
            TDecrypted decrypted = Decrypted(inputBytes, keyText);
            result = std::move(decrypted.bytes);
            failure = std::move(decrypted.failure);
        }

        // Wine 8's edit control crashes shaping a spacing modifier letter
        // (U+02B0 to U+02FF, windows-1252's 0x98 among them) at the start of
        // a run in the font it puts in place of the form's: its GPOS
        // MarkToLigature step reads the glyph before the first. A result
        // that would show one is not asked for.
        const std::wstring shown = charset_->Shown(std::string_view(result).substr(0, result.find('\0')));
        const auto modifierLetter = [](wchar_t unit) { return unit >= L'\u02B0' && unit <= L'\u02FF'; };
        if (failure.empty() && std::any_of(shown.begin(), shown.end(), modifierLetter)) {
            Note("(not pressed: the result holds a spacing modifier letter)");
            return;
        }

        std::vector<TSeenBox> boxes;
        {
            watch_->Arm(way);
            if (by == Mouse)
                Click(Control(button));
            else
                Press(static_cast<WORD>(by == SpaceKey ? VK_SPACE : VK_RETURN));
            Pump();
            boxes = watch_->Seen();
        }
        Pump();
        if (by == Mouse)
            model_.focus = button;
        ++commands_;
        if (failure.empty()) {
            EXPECT_EQ(boxes.size(), 0u) << "a box for a command that succeeds";
            // A field whose text is already the result is left as it is;
            // otherwise it shows the result up to its first zero byte, from
            // its start.
            if (charset_->Bytes(output.text) != result) {
                output.text = shown;
                output.anchor = output.caret = 0;
            }
            return;
        }
        ++failures_;
        ASSERT_EQ(boxes.size(), 1u) << "boxes for one failure";
        const TSeenBox& box = boxes.front();
        EXPECT_EQ(box.text, charset_->Shown(failure));
        EXPECT_EQ(box.caption, application_->Title());
        EXPECT_EQ(box.buttons, std::vector<std::wstring>{L"OK"});
        EXPECT_FALSE(box.formEnabled) << "the form takes input while the box is open";
        EXPECT_TRUE(box.dismissed) << "the box stayed open after " << DismissalNames[static_cast<std::size_t>(way)];
    }

    // --- the check -------------------------------------------------------

    void Note(std::string action)
    {
        actions_.push_back(std::to_string(step_) + ": " + std::move(action));
        if (actions_.size() > 8)
            actions_.pop_front();
        crashReport = "seed " + std::to_string(seed_) + ", after";
        for (const std::string& last : actions_)
            crashReport += "\n  " + last;
    }

    void CheckWindow()
    {
        EXPECT_EQ(FindBox(application_->Handle()), nullptr) << "a box is open";
        EXPECT_TRUE(IsWindowEnabled(form_));
        EXPECT_EQ(GetActiveWindow(), form_);
        for (std::size_t i = 0; i < Fields; ++i)
            EXPECT_EQ(TextByMessage(Control(i)), model_.fields[i].text) << TabOrder[i];
        HWND focus = GetFocus();
        const auto* found = std::find_if(TabOrder.begin(), TabOrder.end(),
                                         [&](const char* name) { return window_->Control(name) == focus; });
        EXPECT_EQ(found == TabOrder.end() ? "another window" : *found, std::string(TabOrder[model_.focus]))
            << "the focus";
        if (const TFieldModel* field = model_.Focused()) {
            DWORD start = 0;
            DWORD end = 0;
            SendMessageW(focus, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
            EXPECT_EQ(std::make_pair(std::size_t{start}, std::size_t{end}),
                      std::make_pair(field->Start(), field->End()))
                << "the selection in " << TabOrder[model_.focus];
        }
        // The default button's look is on the focused button, or on none.
        for (std::size_t i = Fields; i < TabOrder.size(); ++i) {
            const bool look = (GetWindowLongW(Control(i), GWL_STYLE) & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
            EXPECT_EQ(look, i == model_.focus) << "the default look of " << TabOrder[i];
        }
    }

    void Step()
    {
        const std::size_t kind = Below(100);
        const bool inField = model_.focus < Fields;
        if (kind < 16 && inField)
            Type();
        else if (kind < 30 && inField)
            PasteSomething();
        else if (kind < 40 && inField)
            Select();
        else if (kind < 50)
            Tab(false);
        else if (kind < 58)
            Tab(true);
        else if (kind < 61 && inField)
            KeyInField();
        else if (kind < 66)
            ClickField();
        else if (kind < 68)
            NewKeyText();
        else
            Command();
        if (::testing::Test::HasFatalFailure())
            return;
        Pump();
        CheckWindow();
    }

    std::optional<TApplication> application_;
    std::optional<TBoxWatch> watch_;
    textcipher::win32::TWin32Form<TForm1>* window_ = nullptr;
    HWND form_ = nullptr;
    const TCharsetModel* charset_ = nullptr;
    TModel model_;
    std::mt19937_64 generator_;
    std::uint64_t seed_ = 0;
    int step_ = 0;
    int clicks_ = 0;
    int commands_ = 0;
    int failures_ = 0;
    std::deque<std::string> actions_;
};

LONG WINAPI ReportCrash(EXCEPTION_POINTERS* exception)
{
    HMODULE module = nullptr;
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       static_cast<LPCWSTR>(exception->ExceptionRecord->ExceptionAddress), &module);
    wchar_t name[MAX_PATH] = {};
    GetModuleFileNameW(module, name, MAX_PATH);
    std::cout << "crashed with exception 0x" << std::hex << exception->ExceptionRecord->ExceptionCode << " at "
              << exception->ExceptionRecord->ExceptionAddress << " (" << module << " " << Utf8Of(name) << ")"
              << std::dec << ", " << crashReport << std::endl;
    ExitProcess(3);
}

TEST_F(Win32Workout, SeededRandomActions)
{
    const std::uint64_t seed = testsupport::TestSeed();
    SetUnhandledExceptionFilter(ReportCrash);
    seed_ = seed;
    generator_.seed(seed);
    const int steps = Steps();
    std::cout << steps << " steps (TEXTCIPHER_WORKOUT_STEPS)" << std::endl;
    testsupport::SetEnvironment("TEXTCIPHER_KEY_TEXT", std::nullopt);
    // What the process holds once the first application has come and gone,
    // so that what the system keeps for good is in it.
    std::optional<std::pair<std::size_t, std::size_t>> held;
    // A new character set, and so a new application, every thousand steps.
    for (step_ = 0; step_ < steps; ++step_) {
        if (step_ % 1000 == 0) {
            const TCharsetModel& charset = Charsets[static_cast<std::size_t>(step_ / 1000) % Charsets.size()];
            Note(std::string("a new application under ") + (charset.setting ? charset.setting : "the ANSI code page"));
            Open(charset);
            if (HasFatalFailure())
                break;
            if (step_ == 1000)
                held = {GdiObjects(), UserObjects()};
            CheckWindow();
        } else {
            Step();
        }
        crashReport.clear();
        if (HasFailure()) {
            std::ostringstream last;
            for (const std::string& action : actions_)
                last << "\n  " << action;
            ADD_FAILURE() << "seed " << seed << " (TEXTCIPHER_TEST_SEED=" << seed << "), step " << step_
                          << ", the last actions:" << last.str();
            return;
        }
    }
    std::cout << commands_ << " commands, " << failures_ << " of them failures shown in a box" << std::endl;
    // An object lost per step or per command would be hundreds by now; the
    // system's caches move by a few.
    if (held) {
        constexpr std::size_t Slack = 8;
        const std::size_t gdi = GdiObjects();
        const std::size_t user = UserObjects();
        std::cout << "GDI objects " << held->first << " at step 1000, " << gdi << " at the end; USER objects "
                  << held->second << ", " << user << std::endl;
        EXPECT_LE(gdi, held->first + Slack) << "GDI objects lost";
        EXPECT_LE(user, held->second + Slack) << "USER objects lost";
    }
    EXPECT_GT(failures_, 0);
    EXPECT_LT(failures_, commands_);
}

}  // namespace
