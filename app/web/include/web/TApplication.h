#pragma once

// The page's application object: its title, its character set (the
// settings area's choice) and the presentation of failures.

#include "form/Form.h"
#include "settings/Charset.h"

#include <emscripten/val.h>

#include <string>
#include <string_view>

namespace textcipher::web {

class TApplication final : public TFormApplication {
public:
    // dialog is the page's <dialog> for failures.
    TApplication(std::string title, emscripten::val dialog);

    const std::string& Title() const { return title_; }
    const TCharset& Charset() const override { return charset_; }
    // The setting as TEXTCIPHER_ENCODING would give it (empty for UTF-8);
    // an unusable one is shown and leaves the set as it was. Whether it was
    // taken.
    bool SetCharset(const std::string& name);

    // The default presentation of a failure: the page's modal dialog,
    // captioned with the title, the message (bytes in the character set)
    // with a period by platform::MessageWithPeriod, its OK button focused;
    // the page's script gives the focus back where it was when it closes.
    void ShowException(std::string_view message) override;

private:
    std::string title_;
    emscripten::val dialog_;
    TCharset charset_;
};

}  // namespace textcipher::web
