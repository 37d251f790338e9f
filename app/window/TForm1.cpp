#include "TForm1.h"

#include "ui_TForm1.h"

#include "framework/EventBinding.h"
#include "framework/FieldText.h"
#include "framework/FormLayout.h"
#include "settings/KeyText.h"
#include "text/TextRoutines.h"

namespace textcipher {

namespace {

constexpr TEventHandler<TForm1> Handlers[] = {
    {"encryptClick", &TForm1::encryptClick},
    {"decryptClick", &TForm1::decryptClick},
};

}  // namespace

TForm1::TForm1(TApplication& application) : ui_(std::make_unique<Ui::TForm1>()), application_(application)
{
    ui_->setupUi(this);
    ApplyDesignedLayout(*this);
    BindEvents<TForm1>(*this, Handlers, application_);
    // At first activation the focus is in Edit1 with its text selected, so
    // typing replaces it.
    ui_->Edit1->setFocus(Qt::OtherFocusReason);
    ui_->Edit1->selectAll();
}

TForm1::~TForm1() = default;

void TForm1::encryptClick(QObject*)
{
    const TCharset& charset = application_.Charset();
    WriteFieldText(*ui_->Edit2, EncryptTextToHex(ReadFieldText(*ui_->Edit1, charset), KeyText(charset)), charset);
}

void TForm1::decryptClick(QObject*)
{
    const TCharset& charset = application_.Charset();
    WriteFieldText(*ui_->Edit3, DecryptHexToText(ReadFieldText(*ui_->Edit2, charset), KeyText(charset)), charset);
}

}  // namespace textcipher
