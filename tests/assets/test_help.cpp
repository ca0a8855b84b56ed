#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QStringDecoder>
#include <QTextDocument>

namespace {

QByteArray helpBytes() {
    QFile file(QStringLiteral(ZELBO_PROGRAM_DIR "/ZELBO.HLP"));
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return file.readAll();
}

TEST(HelpFile, Utf8HtmlBesideTheProgram) {
    const QByteArray bytes = helpBytes();
    ASSERT_FALSE(bytes.isEmpty()) << "ZELBO.HLP missing from the program directory";
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder.decode(bytes);
    EXPECT_FALSE(decoder.hasError()) << "not valid UTF-8";
    EXPECT_TRUE(text.startsWith(QStringLiteral("<!DOCTYPE html>")));
    EXPECT_TRUE(text.contains(QStringLiteral("charset=\"utf-8\"")));
    EXPECT_TRUE(Qt::mightBeRichText(text));
}

// Every link inside the document leads to an anchor that exists.
TEST(HelpFile, InternalLinksResolve) {
    const QString html = QString::fromUtf8(helpBytes());
    QSet<QString> anchors;
    for (const auto& m :
         QRegularExpression(QStringLiteral("<a name=\"([^\"]+)\"")).globalMatch(html)) {
        anchors.insert(m.captured(1));
    }
    int links = 0;
    for (const auto& m :
         QRegularExpression(QStringLiteral("href=\"#([^\"]+)\"")).globalMatch(html)) {
        ++links;
        EXPECT_TRUE(anchors.contains(m.captured(1))) << m.captured(1).toStdString();
    }
    EXPECT_GT(links, 10);
}

// The document explains every menu item, premise, business type and the
// display modes under the names the program shows.
TEST(HelpFile, NamesWhatTheProgramShows) {
    QTextDocument doc;
    doc.setHtml(QString::fromUtf8(helpBytes()));
    const QString text = doc.toPlainText();
    // clang-format off
    const char* required[] = {
        // menus
        "実行(G)", "前提(Z)", "ｽﾀｰﾄ(S)", "ﾘｾｯﾄ(R)", "終了(Q)", "ﾃﾞｼﾞﾀﾙ(D)", "表示(O)", "非表示(C)",
        "累計(K)", "履歴(R)", "ｻｳﾝﾄﾞ(S)", "あり(O)", "なし(C)", "ﾍﾙﾌﾟ(H)", "使い方(T)",
        "ゼルボについて(P)", "作者ｿﾌﾄ紹介(E)", "ﾊﾞｰｼﾞｮﾝ情報(A)",
        // display modes
        "全て", "リーチ以外", "デジタル当り以外", "大当り以外",
        // premises
        "デジタル回転数(回/千円)", "始動口賞球率(％)", "デジタル確率（１／？）", "クルーン大当率（％）",
        "クルーン１回目入賞数", "クルーン２回目入賞数", "クルーン３回目入賞数", "一日あたりﾌﾟﾚｲ時間",
        "換金率（円／個）", "ｷﾞﾌﾞｱｯﾌﾟ金額", "営業形態", "ﾗｯｷｰﾀｲﾑｻｰﾋﾞｽ", "ﾄﾞﾙ箱規制（2,500個/箱）",
        // business types
        "確変中持玉", "オール無制限", "7無制限", "3･7無制限", "7→4交換", "3･7→4･9交換",
        "初回7無制限", "初回3･7無制限", "初回7→4交換", "初回3･7→4･9交換",
        // panels and signs
        "回転数(通常)", "当り数", "初当り数", "はまり数", "最大はまり", "連荘数", "最大連荘数",
        "持ち玉数", "換金額", "支出額", "収支", "時給", "確変中", "ﾗｯｷｰﾀｲﾑｻｰﾋﾞｽ中",
        "無制限", "ラッキー", "規制中", "調査日", "青線", "赤線",
        // the machine
        "３回権利物", "クルーン", "パンク", "１９９分の１", "１９．９分の１", "約２，０００個",
    };
    // clang-format on
    for (const char* phrase : required) {
        EXPECT_TRUE(text.contains(QString::fromUtf8(phrase))) << phrase;
    }
}

}  // namespace
