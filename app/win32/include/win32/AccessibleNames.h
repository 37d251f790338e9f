#pragma once

// The names screen readers announce for controls that have no label of
// their own, given by Active Accessibility's dynamic annotation.

#include <windows.h>

#include <memory>
#include <string_view>
#include <vector>

struct IAccPropServices;

namespace textcipher::win32 {

// Joins this thread to a COM apartment for as long as it lives, when it can.
class TComApartment {
public:
    TComApartment();
    ~TComApartment();
    TComApartment(const TComApartment&) = delete;
    TComApartment& operator=(const TComApartment&) = delete;

    bool Joined() const { return joined_; }

private:
    bool joined_;
};

// Each name stays with its control until this goes, which clears them all;
// where the system has no annotation service, there are none.
class TAccessibleNames {
public:
    TAccessibleNames();
    ~TAccessibleNames();
    TAccessibleNames(const TAccessibleNames&) = delete;
    TAccessibleNames& operator=(const TAccessibleNames&) = delete;

    // Gives control the name (UTF-8); an empty name gives none.
    void Name(HWND control, std::string_view name);

private:
    struct Releaser {
        void operator()(IAccPropServices* services) const;
    };

    TComApartment apartment_;
    std::unique_ptr<IAccPropServices, Releaser> services_;
    std::vector<HWND> named_;
};

}  // namespace textcipher::win32
