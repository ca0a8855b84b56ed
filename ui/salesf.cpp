#include "salesf.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include "controls.h"
#include "zenteis.h"

namespace zelbo {

namespace {

// clang-format off
const char* const kSalesText =
    "このシミュレーションの仲間のツール\r\n"
    "\r\n"
    "・zelbo-sim（画面なしのシミュレーション）\r\n"
    "　同じ台と前提で、画面を出さずに何日分でも\r\n"
    "　一気に打ちます。乱数の種を決めれば同じ結果を\r\n"
    "　何度でも再現でき、日別の成績と大当り履歴を\r\n"
    "　CSV に書き出せます。\r\n"
    "　　例: zelbo-sim --seed 42 --days 100\r\n"
    "　使い方は zelbo-sim --help で表示されます。\r\n"
    "\r\n"
    "・zelbo_bench_engine（速度の測定）\r\n"
    "　抽選と精算の一回転あたりの時間を測ります。\r\n"
    "\r\n"
    "どちらもこのプログラムと同じフォルダにあります。\r\n";
// clang-format on

}  // namespace

salesf::salesf() : InfoWindow("salesf", "作者ｿﾌﾄ紹介") {
    Form_Load();
}

void salesf::Form_Load() {
    sizeWindow(this, this, 365, 305);
    PictureBox* frame = makeFrame("Picture1");
    Set_Layout(frame, 329, 265, 16, 16);
    QWidget* c = frame->client();
    Set_LayoutFont(makeTextBox(c, "TextSales", kFontGothic, kSalesText), 10, 297, 190, 12, 16);
    Set_Layout(makeIcon(c), 32, 32, 16, 216);
    Set_LayoutFont(makeOkButton(c, "ＯＫ！", kFontPGothic), 12, 73, 33, 224, 216);
}

}  // namespace zelbo
