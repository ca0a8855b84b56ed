#include "engine/premise_table.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/numbers.h"
#include "engine/spin_cost.h"
#include "engine/zentei_check.h"

namespace zelbo {

namespace {

// Whole numbers right-aligned in five characters: "    1", "   10", "  100".
std::string wholeItem(int v) {
    std::string t = std::to_string(v);
    return std::string(t.size() < 5 ? 5 - t.size() : 0, ' ') + t;
}

std::vector<std::string> wholeRange(int from, int to) {
    std::vector<std::string> items;
    for (int v = from; v <= to; ++v) {
        items.push_back(wholeItem(v));
    }
    return items;
}

std::vector<std::string> texts(std::initializer_list<std::string_view> items) {
    return {items.begin(), items.end()};
}

// The spins per 1000 yen the dialog offers: 1 to 40 at 4 yen, the same
// spins for the money at other prices (4 to 160 by 4 at 1 yen).
std::vector<std::string> kaitensuList(const Zentei& z) {
    const double scale = isKasidamaPrice(z.kasidama) ? z.tariff().spinScale() : 1.0;
    std::vector<std::string> items;
    for (int v = 1; v <= 40; ++v) {
        const double k = v * scale;
        items.push_back(k == std::floor(k)
                            ? wholeItem(static_cast<int>(k))
                            : std::string(" ").append(numText(static_cast<float>(k))));
    }
    return items;
}

// A rate as the list writes it: a blank, then at least two decimals, and
// as many more as the rate has (" 0.50", " 0.5675").
std::string rateItem(float v) {
    std::string t = numText(v);
    const std::size_t point = t.find('.');
    const std::size_t decimals = point == std::string::npos ? 0 : t.size() - point - 1;
    if (point == std::string::npos) {
        t += '.';
    }
    t.append(decimals < 2 ? 2 - decimals : 0, '0');
    return " " + t;
}

// The exchange rates the dialog offers: those of a 4-yen parlour, and at
// another price the same rates scaled to it, place for place (2.27 and 4.00
// at 4 yen are 0.5675 and 1.00 at 1 yen), so that a rate chosen from the
// list stays the same choice when the price changes.
std::vector<std::string> kankinList(const Zentei& z) {
    static constexpr std::string_view kStandard[] = {
        " 2.00", " 2.10", " 2.20", " 2.27", " 2.30", " 2.40", " 2.50", " 2.60", " 2.70",
        " 2.80", " 2.90", " 3.00", " 3.10", " 3.20", " 3.30", " 3.40", " 3.50", " 4.00",
    };
    if (!isKasidamaPrice(z.kasidama) || z.kasidama == kStandardKasidama) {
        return {std::begin(kStandard), std::end(kStandard)};
    }
    const double scale = z.tariff().spinScale();
    std::vector<std::string> items;
    for (std::string_view t : kStandard) {
        items.push_back(rateItem(static_cast<float>(readNumber(t) / scale)));
    }
    return items;
}

std::vector<std::string> eigyoList(const Zentei&) {
    std::vector<std::string> items;
    for (int code = 1; code <= 10; ++code) {
        items.emplace_back(eigyoText(code));
    }
    return items;
}

std::vector<std::string> timeserviceList(const Zentei&) {
    std::vector<std::string> items;
    for (int code = 1; code <= 4; ++code) {
        items.emplace_back(timeserviceText(code));
    }
    return items;
}

std::vector<std::string> hakokiseiList(const Zentei&) {
    std::vector<std::string> items;
    for (int code = 1; code <= 6; ++code) {
        items.emplace_back(hakokiseiText(code));
    }
    return items;
}

// The ball price as the dialog's list writes it: "4円", "0.5円".
std::string kasidamaText(double yen) {
    return numText(static_cast<float>(yen)) + "円";
}

std::vector<std::string> kasidamaList(const Zentei&) {
    std::vector<std::string> items;
    for (float p : kKasidamaPrices) {
        items.push_back(kasidamaText(p));
    }
    return items;
}

// The ball price a text names: "1", "１", "1円", "0.5", "０．５円" …; 0 when
// it names none of the prices.
double kasidamaFromText(std::string_view text) {
    const std::string typed = typedRuleText(text);
    constexpr std::string_view kWidePoint = "．";
    constexpr std::string_view kYen = "円";
    std::string_view rest = typed;
    if (rest.size() >= kYen.size() && rest.substr(rest.size() - kYen.size()) == kYen) {
        rest.remove_suffix(kYen.size());
    }
    std::string t;
    while (!rest.empty()) {
        if (rest.substr(0, kWidePoint.size()) == kWidePoint) {
            t.push_back('.');
            rest.remove_prefix(kWidePoint.size());
        } else {
            t.push_back(rest.front());
            rest.remove_prefix(1);
        }
    }
    if (!isNumber(t)) {
        return 0;
    }
    const double v = readNumber(t);
    for (float p : kKasidamaPrices) {
        if (v == static_cast<double>(p)) {
            return v;
        }
    }
    return 0;
}

template <auto Field>
double getF(const Zentei& z) {
    return static_cast<double>(z.*Field);
}
template <auto Field>
void setF(Zentei& z, double v) {
    z.*Field = static_cast<float>(v);
}
template <std::size_t K>
double getCrunsu(const Zentei& z) {
    return static_cast<double>(z.crunsu[K]);
}
template <std::size_t K>
void setCrunsu(Zentei& z, double v) {
    z.crunsu[K] = static_cast<float>(v);
}
template <auto Field>
double getCode(const Zentei& z) {
    return static_cast<double>(z.*Field);
}
template <auto Field>
void setCode(Zentei& z, double v) {
    z.*Field = static_cast<std::int16_t>(v);
}

// clang-format off
constexpr std::array<PremiseRow, kZenteiRows> kTable{{
    {.key = "kaitensu", .caption = "デジタル回転数(回/千円)", .comboName = "entkaitensu",
     .opening = "   20", .list = kaitensuList,
     .get = getF<&Zentei::kaitensu>, .set = setF<&Zentei::kaitensu>,
     .helpArg = "N", .help = "デジタル回転数 (回/千円)、0 より大きく 100 以下 (貸玉料金 4 円のとき)",
     .helpEn = "digital spins per 1000 yen, above 0 and at most 100 (at 4 yen a ball)",
     .jsonKey = "kaitensu", .reportCaption = "デジタル回転数(回/千円)",
     .panelRow = 0, .panelCaption = "始動数(回/千円)", .summary = "回転数 % 回/千円"},
    {.key = "syoritu", .caption = "始動口賞球率(％)", .comboName = "entsyoritu",
     .opening = "   20",
     .list = [](const Zentei&) { return texts({"    0.0", "   10.0", "   20.0", "   25.0", "   30.0",
                                               "   40.0", "   50.0", "   60.0", "   70.0", "   75.0",
                                               "   80.0", "   90.0", "  100.0"}); },
     .get = getF<&Zentei::syoritu>, .set = setF<&Zentei::syoritu>,
     .helpArg = "N", .help = "始動口賞球率 (％)、0 以上 100 以下",
     .helpEn = "start-hole prize-ball rate in percent, 0 to 100",
     .jsonKey = "syoritu", .reportCaption = "始動口賞球率(％)",
     .panelRow = 1, .panelCaption = "始動口賞球率(%)"},
    {.key = "digiritu", .caption = "デジタル確率（１／？）", .comboName = "entdigiritu",
     .opening = "  199",
     .list = [](const Zentei&) {
         std::vector<std::string> items = wholeRange(1, 10);
         for (int v : {20, 30, 40, 50, 100, 150, 199, 200, 250, 300, 350, 400}) {
             items.push_back(wholeItem(v));
         }
         return items;
     },
     .get = getF<&Zentei::digiritu>, .set = setF<&Zentei::digiritu>,
     .helpArg = "N", .help = "デジタル確率 1/N の N、0 より大きい数",
     .helpEn = "N of the normal-mode digital probability 1/N, above 0",
     .jsonKey = "digiritu", .reportCaption = "デジタル確率（１／？）",
     .panelRow = 2, .panelCaption = "ﾃﾞｼﾞﾀﾙ確率(1/?)"},
    {.key = "crunritu", .caption = "クルーン大当率（％）", .comboName = "entcrunritu",
     .opening = "   33.3",
     .list = [](const Zentei&) { return texts({"   10.0", "   20.0", "   30.0", "   33.3", "   40.0",
                                               "   50.0", "   60.0", "   66.6", "   70.0", "   80.0",
                                               "   90.0", "  100.0"}); },
     .get = getF<&Zentei::crunritu>, .set = setF<&Zentei::crunritu>,
     .helpArg = "N", .help = "クルーン大当率 (％)、0 より大きく 100 以下",
     .helpEn = "chance in percent that one croon entry wins, above 0 and at most 100",
     .jsonKey = "crunritu", .reportCaption = "クルーン大当率（％）",
     .panelRow = 3, .panelCaption = "ｸﾙｰﾝ振分(%)"},
    {.key = "crunsu1", .caption = "クルーン１回目入賞数　", .comboName = "entcrunsu1",
     .opening = "    6", .list = [](const Zentei&) { return wholeRange(1, 10); },
     .get = getCrunsu<0>, .set = setCrunsu<0>,
     .helpArg = "N", .help = "クルーン１回目入賞数、0 より大きく 11 以下",
     .helpEn = "croon entries at a jackpot in normal mode, above 0 and at most 11",
     .jsonKey = "crunsu", .reportCaption = "クルーン入賞数 (通常・確変1・確変2)",
     .panelRow = 4, .panelCaption = "ｸﾙｰﾝ入賞数"},
    {.key = "crunsu2", .caption = "クルーン２回目入賞数　", .comboName = "entcrunsu2",
     .opening = "    1", .list = [](const Zentei&) { return wholeRange(1, 10); },
     .get = getCrunsu<1>, .set = setCrunsu<1>,
     .helpArg = "N", .help = "クルーン２回目入賞数、0 より大きく 11 以下",
     .helpEn = "croon entries at the first jackpot of high mode, above 0 and at most 11",
     .jsonKey = "crunsu"},
    {.key = "crunsu3", .caption = "クルーン３回目入賞数　", .comboName = "entcrunsu3",
     .opening = "    6", .list = [](const Zentei&) { return wholeRange(1, 10); },
     .get = getCrunsu<2>, .set = setCrunsu<2>,
     .helpArg = "N", .help = "クルーン３回目入賞数、0 より大きく 11 以下",
     .helpEn = "croon entries at the second jackpot of high mode, above 0 and at most 11",
     .jsonKey = "crunsu"},
    {.key = "playjikan", .caption = "一日あたりﾌﾟﾚｲ時間", .comboName = "entjikan",
     .opening = "   10", .list = [](const Zentei&) { return wholeRange(1, 14); },
     .get = getF<&Zentei::playjikan>, .set = setF<&Zentei::playjikan>,
     .helpArg = "N", .help = "一日あたりプレイ時間、0 より大きく 14 以下",
     .helpEn = "hours of play per day, above 0 and at most 14",
     .jsonKey = "playjikan", .reportCaption = "一日あたりﾌﾟﾚｲ時間",
     .panelRow = 5, .panelCaption = "プレイ時間(h)", .summary = "1日 % 時間"},
    {.key = "kankin", .caption = "換金率（円／個）", .comboName = "entkankin",
     .opening = " 2.27", .list = kankinList,
     .get = getF<&Zentei::kankin>, .set = setF<&Zentei::kankin>,
     .helpArg = "N", .help = "換金率 (円/個)、0 より大きく貸玉料金以下",
     .helpEn = "exchange rate in yen a ball, above 0 and at most the ball price",
     .jsonKey = "kankin", .reportCaption = "換金率（円／個）",
     .panelRow = 6, .panelCaption = "換金率(\\/個)", .summary = "換金率 % 円/個"},
    {.key = "giveup", .caption = "ｷﾞﾌﾞｱｯﾌﾟ金額", .comboName = "entgiveup",
     .opening = " 30000", .kind = PremiseKind::Giveup,
     .list = [](const Zentei&) { return texts({"  5000", " 10000", " 20000", " 25000", " 30000",
                                               " 35000", " 40000", " 45000", " 50000", kMuseigen}); },
     .get = getF<&Zentei::giveup>, .set = setF<&Zentei::giveup>,
     .helpArg = "N", .help = "ギブアップ金額 (円)、0 より大きい数、または 無制限",
     .helpEn = "give-up amount in yen, above 0, or 無制限 for none",
     .jsonKey = "giveup", .reportCaption = "ｷﾞﾌﾞｱｯﾌﾟ金額",
     .panelRow = 7, .panelCaption = "ｷﾞﾌﾞｱｯﾌﾟ金額(\\)", .summary = "ギブアップ %"},
    {.key = "eigyo", .caption = "営業形態", .comboName = "enteigyo",
     .opening = "初回7無制限", .kind = PremiseKind::Choice, .list = eigyoList,
     .get = getCode<&Zentei::eigyo>, .set = setCode<&Zentei::eigyo>,
     .fromText = [](std::string_view t) { return static_cast<double>(eigyoCode(t)); },
     .toText = [](double v) { return std::string(eigyoText(static_cast<int>(v))); },
     .unknown = kEigyoUnknown,
     .helpArg = "TEXT", .help = "営業形態", .helpEn = "business type",
     .jsonKey = "eigyo", .jsonTextKey = "eigyoText", .reportCaption = "営業形態",
     .panelRow = 8, .panelCaption = "営業形態", .summary = "%"},
    {.key = "timeservice", .caption = "ﾗｯｷｰﾀｲﾑｻｰﾋﾞｽ", .comboName = "enttimeservice",
     .opening = "9:00-10:00", .kind = PremiseKind::Choice, .list = timeserviceList,
     .get = getCode<&Zentei::timeservice>, .set = setCode<&Zentei::timeservice>,
     .fromText = [](std::string_view t) { return static_cast<double>(timeserviceCode(t)); },
     .toText = [](double v) { return std::string(timeserviceText(static_cast<int>(v))); },
     .unknown = kTimeserviceUnknown,
     .helpArg = "TEXT", .help = "ﾗｯｷｰﾀｲﾑｻｰﾋﾞｽ", .helpEn = "lucky time service",
     .jsonKey = "timeservice", .reportCaption = "ﾗｯｷｰﾀｲﾑｻｰﾋﾞｽ"},
    {.key = "hakokisei", .caption = "ﾄﾞﾙ箱規制（2,500個/箱）", .comboName = "enthakokisei",
     .opening = " ４箱", .kind = PremiseKind::Choice, .list = hakokiseiList,
     .get = getCode<&Zentei::hakokisei>, .set = setCode<&Zentei::hakokisei>,
     .fromText = [](std::string_view t) { return static_cast<double>(hakokiseiCode(t)); },
     .toText = [](double v) { return std::string(hakokiseiText(static_cast<int>(v))); },
     .unknown = kHakokiseiUnknown,
     .helpArg = "TEXT", .help = "ﾄﾞﾙ箱規制 (2,500個/箱)",
     .helpEn = "dollar-box regulation (2,500 balls a box)",
     .jsonKey = "hakokisei", .reportCaption = "ﾄﾞﾙ箱規制（2,500個/箱）"},
    {.key = "kasidama", .caption = "貸玉料金（円／個）", .comboName = "entkasidama",
     .opening = "4円", .kind = PremiseKind::Choice, .list = kasidamaList,
     .get = getF<&Zentei::kasidama>, .set = setF<&Zentei::kasidama>,
     .fromText = kasidamaFromText, .toText = kasidamaText, .unknown = 0,
     .helpArg = "YEN", .help = "貸玉料金 (円/個)",
     .helpEn = "ball price in yen a rented ball",
     .jsonKey = "kasidama", .reportCaption = "貸玉料金（円／個）",
     .quietAtDefault = true, .summary = "貸玉料金 %"},
}};
// clang-format on

// Every row is filled in: a row left out of the table, or one without its
// texts, does not compile. (Whether its functions are set is a test's: the
// sanitizers' builds cannot compare functions' addresses while compiling.)
constexpr bool rowsFilled(const std::array<PremiseRow, kZenteiRows>& t) {
    for (const PremiseRow& r : t) {
        if (r.key.empty() || r.caption.empty() || r.comboName.empty() || r.opening.empty() ||
            r.help.empty() || r.helpEn.empty() || r.jsonKey.empty()) {
            return false;
        }
    }
    return true;
}

static_assert(rowsFilled(kTable), "every premise row is filled in");

// The row names the code uses stand where their rows are.
constexpr bool namesInPlace() {
    constexpr std::pair<PremiseRowId, std::string_view> kNames[] = {
        {kRowKaitensu, "kaitensu"},   {kRowSyoritu, "syoritu"},
        {kRowDigiritu, "digiritu"},   {kRowCrunritu, "crunritu"},
        {kRowCrunsu1, "crunsu1"},     {kRowCrunsu2, "crunsu2"},
        {kRowCrunsu3, "crunsu3"},     {kRowPlayjikan, "playjikan"},
        {kRowKankin, "kankin"},       {kRowGiveup, "giveup"},
        {kRowEigyo, "eigyo"},         {kRowTimeservice, "timeservice"},
        {kRowHakokisei, "hakokisei"}, {kRowKasidama, "kasidama"},
    };
    for (const auto& [id, key] : kNames) {
        if (kTable[static_cast<std::size_t>(id)].key != key) {
            return false;
        }
    }
    return true;
}
static_assert(namesInPlace(), "the row names follow the table");

const std::array<std::string_view, kZenteiRows> kOpeningTexts = [] {
    std::array<std::string_view, kZenteiRows> t;
    for (std::size_t i = 0; i < t.size(); ++i) {
        t[i] = kTable[i].opening;
    }
    return t;
}();

const std::array<std::string_view, kPanelRows> kPanelCaptions = [] {
    std::array<std::string_view, kPanelRows> t;
    for (const PremiseRow& r : kTable) {
        if (r.panelRow >= 0 && r.panelRow < kPanelRows) {
            t[static_cast<std::size_t>(r.panelRow)] = r.panelCaption;
        }
    }
    return t;
}();

// Full-width digits of a whole number, as the messages write them: "１００".
std::string wideDigits(double v) {
    static constexpr std::string_view kWide[] = {"０", "１", "２", "３", "４",
                                                 "５", "６", "７", "８", "９"};
    std::string out;
    for (char c : numText(static_cast<float>(v))) {
        if (c >= '0' && c <= '9') {
            out += kWide[c - '0'];
        } else {
            out += c == '.' ? std::string("．") : std::string(1, c);
        }
    }
    return out;
}

// The ball price the checks measure against: the premises' own when it is
// one of the prices, else the standard one (its own check reports it).
Tariff checkedTariff(const Zentei& z) {
    Tariff t = z.tariff();
    if (!isKasidamaPrice(t.kasidama)) {
        t.kasidama = kStandardKasidama;
    }
    return t;
}

bool notNumber(const CheckedPremises& p, int row) {
    return !isNumber(p.texts[static_cast<std::size_t>(row)]);
}

template <int Row>
bool textNotNumber(const CheckedPremises& p) {
    return notNumber(p, Row);
}

// clang-format off
constexpr PremiseCheck kChecks[] = {
    {kRowKaitensu,  -1, "デジタル回転数は数字を入力して下さい。", textNotNumber<kRowKaitensu>},
    {kRowSyoritu,   -1, "始動口賞球率は数字を入力して下さい。", textNotNumber<kRowSyoritu>},
    {kRowDigiritu,  -1, "デジタル確率は数字を入力して下さい。", textNotNumber<kRowDigiritu>},
    {kRowCrunritu,  -1, "クルーン振分は数字を入力して下さい。", textNotNumber<kRowCrunritu>},
    {kRowCrunsu1,   -1, "クルーン１回目入賞数は数字を入力して下さい。", textNotNumber<kRowCrunsu1>},
    {kRowCrunsu2,   -1, "クルーン２回目入賞数は数字を入力して下さい。", textNotNumber<kRowCrunsu2>},
    {kRowCrunsu3,   -1, "クルーン３回目入賞数は数字を入力して下さい。", textNotNumber<kRowCrunsu3>},
    {kRowKankin,    -1, "換金率は数字を入力して下さい。", textNotNumber<kRowKankin>},
    {kRowPlayjikan, -1, "時間は数字を入力して下さい。", textNotNumber<kRowPlayjikan>},
    {kRowGiveup,    -1, "ギブアップ金額は数字を入力して下さい。", textNotNumber<kRowGiveup>},
    {kRowKaitensu,  -1, "デジタル回転数入力エラーです。",
     [](const CheckedPremises& p) { return p.z.kaitensu <= 0; }},
    {kRowKaitensu,  -1, "デジタル回転数は１００個以下です。",
     [](const CheckedPremises& p) {
         return static_cast<double>(p.z.kaitensu) > checkedTariff(p.z).maxKaitensu();
     },
     [](const Zentei& z) {
         const Tariff t = checkedTariff(z);
         if (t.kasidama == kStandardKasidama) {
             return std::string("デジタル回転数は１００個以下です。");
         }
         return std::string("デジタル回転数は貸玉料金") + wideDigits(t.kasidama) + "円では" +
                wideDigits(t.maxKaitensu()) + "回以下です。";
     }},
    {kRowKaitensu,  -1, "デジタル回転数が小さすぎて一回転の金額が計算できません。",
     [](const CheckedPremises& p) {
         return p.z.kaitensu > 0 &&
                !spinCost(p.z.kaitensu, p.z.syoritu, checkedTariff(p.z)).fitsFloat();
     }},
    {kRowSyoritu,   -1, "始動口賞球率は０～１００％の範囲内です。",
     [](const CheckedPremises& p) { return p.z.syoritu < 0 || p.z.syoritu > 100; }},
    {kRowDigiritu,  -1, "デジタル確率入力エラーです。",
     [](const CheckedPremises& p) { return p.z.digiritu <= 0; }},
    {kRowCrunritu,  -1, "クルーン振分率入力エラーです。",
     [](const CheckedPremises& p) { return p.z.crunritu <= 0; }},
    {kRowCrunritu,  -1, "クルーン振分率は１００％以下です。",
     [](const CheckedPremises& p) { return p.z.crunritu > 100; }},
    {kRowCrunsu1,   -1, "クルーン１回目入賞数入力エラーです。",
     [](const CheckedPremises& p) { return p.z.crunsu[0] <= 0; }},
    {kRowCrunsu2,   -1, "クルーン２回目入賞数入力エラーです。",
     [](const CheckedPremises& p) { return p.z.crunsu[1] <= 0; }},
    {kRowCrunsu3,   -1, "クルーン３回目入賞数入力エラーです。",
     [](const CheckedPremises& p) { return p.z.crunsu[2] <= 0; }},
    {kRowCrunsu1,   -1, "クルーン１回目入賞数は１１個以下にして下さい。",
     [](const CheckedPremises& p) { return p.z.crunsu[0] > 11; }},
    {kRowCrunsu2,   -1, "クルーン２回目入賞数は１１個以下にして下さい。",
     [](const CheckedPremises& p) { return p.z.crunsu[1] > 11; }},
    {kRowCrunsu3,   -1, "クルーン３回目入賞数は１１個以下にして下さい。",
     [](const CheckedPremises& p) { return p.z.crunsu[2] > 11; }},
    {kRowKankin,    -1, "換金率入力エラーです。",
     [](const CheckedPremises& p) { return p.z.kankin <= 0 || p.z.kankin > kStandardKasidama; }},
    {kRowPlayjikan, -1, "時間入力エラーです。",
     [](const CheckedPremises& p) { return p.z.playjikan <= 0; }},
    {kRowPlayjikan, -1, "時間は最高１４時間です。",
     [](const CheckedPremises& p) { return p.z.playjikan > 14; }},
    {kRowGiveup,    -1, "ギブアップ金額入力エラーです。",
     [](const CheckedPremises& p) { return p.z.giveup <= 0; }},
    {kRowEigyo,     -1, "営業形態は１０種類だけです。",
     [](const CheckedPremises& p) { return p.z.eigyo == kEigyoUnknown; }},
    {kRowTimeservice, -1, "タイムサービスは４種類だけです。",
     [](const CheckedPremises& p) { return p.z.timeservice == kTimeserviceUnknown; }},
    {kRowHakokisei, -1, "ドル箱規制選択エラー",
     [](const CheckedPremises& p) { return p.z.hakokisei == kHakokiseiUnknown; }},
    {kRowKasidama,  -1, "貸玉料金は４円・２円・１円・０．５円のどれかです。",
     [](const CheckedPremises& p) { return !isKasidamaPrice(p.z.kasidama); }},
    // An exchange rate the standard parlour allows may still be more than a
    // ball costs at this one.
    {kRowKankin, kRowKasidama, "換金率は貸玉料金以下にして下さい。",
     [](const CheckedPremises& p) {
         return isKasidamaPrice(p.z.kasidama) && p.z.kankin > 0 &&
                p.z.kankin <= kStandardKasidama && p.z.kankin > p.z.kasidama;
     },
     [](const Zentei& z) {
         return std::string("換金率（") + numText(z.kankin) + "円／個）は貸玉料金（" + numText(z.kasidama) +
                "円／個）以下にして下さい。";
     }},
};
// clang-format on

}  // namespace

std::span<const PremiseCheck> premiseChecks() {
    return kChecks;
}

const std::array<PremiseRow, kZenteiRows>& premiseTable() {
    return kTable;
}

const std::array<std::string_view, kZenteiRows>& zenteiOpeningTexts() {
    return kOpeningTexts;
}

const std::array<std::string_view, kPanelRows>& panelCaptions() {
    return kPanelCaptions;
}

bool premiseAtDefault(const PremiseRow& row, const Zentei& z) {
    return row.get(z) == row.get(Zentei{});
}

std::string premiseSummaryText(const PremiseRow& row, const Zentei& z) {
    const std::size_t at = row.summary.find('%');
    if (at == std::string_view::npos) {
        return std::string(row.summary);
    }
    const double v = row.get(z);
    const std::string value =
        row.kind == PremiseKind::Giveup && v < static_cast<double>(kGiveupUnlimited)
            ? groupedText(v) + " 円"
            : premiseValueText(row, z);
    return std::string(row.summary.substr(0, at)) + value + std::string(row.summary.substr(at + 1));
}

std::string premiseValueText(const PremiseRow& row, const Zentei& z, std::string (*number)(float)) {
    const double v = row.get(z);
    switch (row.kind) {
        case PremiseKind::Choice:
            return row.toText(v);
        case PremiseKind::Giveup:
            if (v >= static_cast<double>(kGiveupUnlimited)) {
                return std::string(kMuseigen);
            }
            break;
        case PremiseKind::Number:
            break;
    }
    return (number != nullptr ? number : roundTripText)(static_cast<float>(v));
}

std::array<std::string, kZenteiRows> premiseTexts(const Zentei& z) {
    std::array<std::string, kZenteiRows> t;
    for (std::size_t i = 0; i < t.size(); ++i) {
        const PremiseRow& row = kTable[i];
        t[i] = premiseAtDefault(row, z) ? std::string(row.opening) : premiseValueText(row, z);
    }
    return t;
}

}  // namespace zelbo
