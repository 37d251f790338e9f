// A long line through the real window, offscreen: encrypt and decrypt by a
// click, beside what Qt itself takes to show a text of the same length, in
// the same run. Two lengths show whether the cost grows in proportion.

#include "window/TForm1.h"

#include "qt/TApplication.h"

#include <benchmark/benchmark.h>

#include <QLineEdit>
#include <QPushButton>

#include <random>

namespace {

textcipher::qt::TApplication* application = nullptr;

QString RandomLine(qsizetype length)
{
    std::mt19937 generator(7);
    QString text(length, u' ');
    for (QChar& c : text)
        c = QChar(static_cast<char16_t>(u'!' + generator() % 90));
    return text;
}

struct Window {
    textcipher::qt::TQtForm<textcipher::TForm1> form{*application};
    QLineEdit* Field(const char* name) { return form.findChild<QLineEdit*>(QString::fromLatin1(name)); }
    QPushButton* Button(const char* name) { return form.findChild<QPushButton*>(QString::fromLatin1(name)); }
};

// The output field is emptied before each click, so every click writes it.
template <bool Encrypt>
void BM_WindowCommand(benchmark::State& state)
{
    Window window;
    window.Field("Edit1")->setText(RandomLine(state.range(0)));
    window.Button("encrypt")->click();
    for (auto _ : state) {
        state.PauseTiming();
        window.Field(Encrypt ? "Edit2" : "Edit3")->clear();
        state.ResumeTiming();
        window.Button(Encrypt ? "encrypt" : "decrypt")->click();
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

void BM_WindowEncrypt(benchmark::State& state)
{
    BM_WindowCommand<true>(state);
}
void BM_WindowDecrypt(benchmark::State& state)
{
    BM_WindowCommand<false>(state);
}

// The reference: Qt showing a ciphertext text of that line's length.
void BM_QtSetText(benchmark::State& state)
{
    Window window;
    const QString text = RandomLine(2 * state.range(0) + 8);
    for (auto _ : state) {
        state.PauseTiming();
        window.Field("Edit2")->clear();
        state.ResumeTiming();
        window.Field("Edit2")->setText(text);
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

}  // namespace

BENCHMARK(BM_WindowEncrypt)->Arg(256 << 10)->Arg(1 << 20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WindowDecrypt)->Arg(256 << 10)->Arg(1 << 20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QtSetText)->Arg(256 << 10)->Arg(1 << 20)->Unit(benchmark::kMillisecond);

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    textcipher::qt::TApplication app(argv[0]);
    if (!app.Initialize())
        return 2;
    application = &app;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
