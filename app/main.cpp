#include <QApplication>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDateTime>
#include <QFont>
#include <QtGlobal>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "assets/artwork.h"
#include "engine/shown_text.h"
#include "ui/form_digi.h"
#include "ui/qt_japanese.h"
#include "widgets/zenteis.h"
#include "zelbo_version.h"

namespace {

constexpr const char* kUsage =
    "使い方: zelbo [--help] [--version]\n"
    "ゼルボシミュレーション: ３回権利物のデジタルパチンコ機「ゼルボ」を遊技するウィンドウです。\n"
    "\n"
    "  -h, --help     この説明を表示します\n"
    "  --version      版を表示します\n"
    "\n"
    "ウィンドウはこの他にオプションも引数も取りません。\n"
    "ウィンドウなしで遊技するには zelbo-sim を使います (zelbo-sim --help)。\n";

// An argument as a message shows it: control characters, the 8-bit ones
// included, as \xNN, so that none of them reaches the terminal.
std::string shown(const QString& arg) {
    return zelbo::shownText(arg.toStdString());
}

void print(std::FILE* to, const std::string& text) {
    std::fputs(text.c_str(), to);
    std::fflush(to);
}

// Reads the command line before any window system is touched, so that
// --help and --version answer without a display. Returns the exit status
// when the program should end here, or -1 to open the window.
int readCommandLine(int argc, char** argv) {
    // A core application only: no display is needed to parse.
    const auto core = std::make_unique<QCoreApplication>(argc, argv);
    QCommandLineParser parser;
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help(QStringList{"h", "help"});
    const QCommandLineOption version("version");
    parser.addOption(help);
    parser.addOption(version);
    const bool parsed = parser.parse(QCoreApplication::arguments());
    auto refuse = [](const std::string& what) {
        print(stderr, "zelbo: " + what + "\n使い方は zelbo --help を見て下さい。\n");
        return 2;
    };
    if (!parser.unknownOptionNames().isEmpty()) {
        // Named as it was typed: "-platform", "--bogus=1".
        const QString name = parser.unknownOptionNames().constFirst();
        QString typed = "--" + name;
        for (const QString& arg : QCoreApplication::arguments().mid(1)) {
            const QString bare = arg.section('=', 0, 0);
            if (bare == "-" + name || bare == "--" + name) {
                typed = arg;
                break;
            }
        }
        return refuse("不明なオプションです: " + shown(typed));
    }
    if (!parsed) {
        return refuse("引数が正しくありません: " +
                      shown(QCoreApplication::arguments().mid(1).join(' ')));
    }
    if (!parser.positionalArguments().isEmpty()) {
        return refuse("余分な引数です: " + shown(parser.positionalArguments().constFirst()));
    }
    if (parser.isSet(help)) {
        print(stdout, kUsage);
        return std::ferror(stdout) ? 1 : 0;
    }
    if (parser.isSet(version)) {
        print(stdout, zelbo::versionText("zelbo"));
        return std::ferror(stdout) ? 1 : 0;
    }
    return -1;
}

// While the window system is opened, a failure Qt counts as fatal (no
// display to connect to, no platform plugin) ends the program with a plain
// message and status 1 instead of an abort.
QtMessageHandler previousHandler = nullptr;

void refuseFatalStart(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtFatalMsg) {
        print(stderr, "zelbo: ウィンドウを開けません: " + text.trimmed().toStdString() +
                          "\nウィンドウなしで遊技するには zelbo-sim を使います。\n");
        std::_Exit(1);
    }
    if (previousHandler != nullptr) {
        previousHandler(type, context, text);
    } else {
        std::fputs((text.toStdString() + "\n").c_str(), stderr);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (const int status = readCommandLine(argc, argv); status >= 0) {
        return status;
    }
    // The window takes no arguments; Qt's own options are not offered.
    int windowArgc = 1;
    previousHandler = qInstallMessageHandler(refuseFatalStart);
    QApplication app(windowArgc, argv);
    qInstallMessageHandler(previousHandler);
    QApplication::setApplicationName("zelbo");
    // Lets the desktop match the window with its menu entry and icon.
    QGuiApplication::setDesktopFileName("jp.zelbo.simulation");
    zelbo::installJapaneseTranslator(app);
    zelbo::installFontSubstitutions();
    // The IPA face keeps menu captions with two access keys unelided.
    QApplication::setFont(QFont(QString::fromUtf8(zelbo::kFontPGothic), 9));
    QApplication::setWindowIcon(zelbo::art::programIcon());

    // The premises and the history store live as long as the program.
    zelbo::Zentei zentei;
    zelbo::HistoryStore store;
    zelbo::FormDigi form(zentei, store);
    form.simulation().seed(static_cast<std::uint64_t>(QDateTime::currentMSecsSinceEpoch()));
    form.show();
    return QApplication::exec();
}
