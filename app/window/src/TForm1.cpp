#include "window/TForm1.h"

#include "platform/Wipe.h"
#include "text/Blanks.h"
#include "text/TextRoutines.h"

namespace textcipher {

namespace {

// clang-format off
constexpr TControlDescription Controls[] = {
    // name      class                   Left Top  Width Height  tab  text       OnClick         for screen readers
    {"Edit1",   TControlClass::TEdit,   {72,  24,  121,  21},   0,   "Edit1",   {},             "Text"},
    {"Edit2",   TControlClass::TEdit,   {72,  64,  121,  21},   1,   "Edit2",   {},             "Ciphertext text"},
    {"Edit3",   TControlClass::TEdit,   {72,  104, 121,  21},   2,   "Edit3",   {},             "Decrypted text"},
    {"encrypt", TControlClass::TButton, {216, 40,  75,   25},   3,   "encrypt", "encryptClick", "Encrypt"},
    {"decrypt", TControlClass::TButton, {216, 88,  75,   25},   4,   "decrypt", "decryptClick", "Decrypt"},
};
// clang-format on

constexpr TEventHandler<TForm1> EventHandlers[] = {
    {"encryptClick", &TForm1::encryptClick},
    {"decryptClick", &TForm1::decryptClick},
};

}  // namespace

const TFormDescription TForm1::Description = {
    .name = "Form1",
    .className = "TForm1",
    .bounds = {192, 114, 495, 323},
    .caption = "Form1",
    .color = TSystemColor::BtnFace,
    .font = {"MS Sans Serif", -11, DefaultCharset, TSystemColor::WindowText, 0},
    .pixelsPerInch = 96,
    .textHeight = 13,
    .controls = Controls,
};

std::span<const TEventHandler<TForm1>> TForm1::Handlers()
{
    return EventHandlers;
}

TForm1::TForm1(TFormHost& host, TFormApplication& application)
    : application_(application), Edit1(host.Field("Edit1")), Edit2(host.Field("Edit2")), Edit3(host.Field("Edit3"))
{
    BindEvents(*this, Description, Handlers(), host, application_);
}

void TForm1::encryptClick(TObject&)
{
    const TCharset& charset = application_.Charset();
    const platform::WipedText keyText(application_.KeyText(charset));
    WriteFieldText(Edit2, EncryptTextToHex(ReadFieldText(Edit1, charset), keyText.text), charset);
}

void TForm1::decryptClick(TObject&)
{
    const TCharset& charset = application_.Charset();
    const platform::WipedText keyText(application_.KeyText(charset));
    // A ciphertext text pasted into the field keeps the blanks its copy brought.
    const std::string ciphertextText = charset.FromUtf8(WithoutBlanksAround(Edit2.Utf8Text()));
    WriteFieldText(Edit3, DecryptHexToText(ciphertextText, keyText.text), charset);
}

}  // namespace textcipher
