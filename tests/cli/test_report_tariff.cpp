#include <gtest/gtest.h>

#include <charconv>
#include <string>
#include <vector>

#include "cli/html_report.h"
#include "cli/report_format.h"
#include "cli/report_json.h"
#include "engine/tariff.h"

namespace zelbo::cli {
namespace {

using namespace analysis;

float readFloat(const std::string& t) {
    float v = -1;
    const auto r = std::from_chars(t.data(), t.data() + t.size(), v);
    EXPECT_EQ(r.ptr, t.data() + t.size()) << t;
    return v;
}

// The rates are written with two decimals where that says them whole, as
// they always were at 4 yen, and with the digits they need at other prices:
// every common rate of every price, and a premises' own rate, reads back as
// itself.
TEST(ReportTariff, RatesReadBackAsThemselvesAtEveryPrice) {
    struct Row {
        float kasidama;
        std::vector<std::string> texts;
    };
    const Row rows[] = {
        {4, {"4.00", "3.57", "3.33", "3.03", "2.50"}},
        {2, {"2.00", "1.79", "1.67", "1.52", "1.25"}},
        {1, {"1.00", "0.893", "0.833", "0.758", "0.625"}},
        {0.5f, {"0.50", "0.446", "0.417", "0.379", "0.3125"}},
    };
    for (const Row& r : rows) {
        const auto rates = Tariff{r.kasidama, 0}.commonRates();
        for (std::size_t i = 0; i < rates.size(); ++i) {
            const std::string t = rateText(rates[i].kankin);
            EXPECT_EQ(t, r.texts[i]) << r.kasidama << " yen";
            EXPECT_EQ(readFloat(t), rates[i].kankin) << t;
        }
    }
    for (float own : {2.27f, 0.5675f, 2.275f, 0.01f, 3.999f}) {
        EXPECT_EQ(readFloat(rateText(own)), own) << rateText(own);
    }
    EXPECT_EQ(rateText(2.275f), "2.275");
}

ReportData reportAt(float kasidama, float kankin) {
    ReportOptions o;
    o.seed = 8;
    o.runs = 6;
    o.days = 3;
    o.threads = 2;
    o.zentei.kasidama = kasidama;
    o.zentei.kankin = kankin;
    // A small search over the sweep of the price.
    ReportBudget b;
    b.controlDays = 40;
    b.chunkDays = 20;
    b.sweepDays = 40;
    b.refineDays = 40;
    b.maxDays = 80;
    b.tableMaxDays = 40;
    b.hourlyDays = 40;
    return buildReport(o, b, {});
}

// A 1-yen parlour's report says its price beside the figures that depend
// on it and lists the rates of that price; a 4-yen report says nothing of
// the price.
TEST(ReportTariff, OneYenReportNamesItsPriceAndItsRates) {
    const ReportData one = reportAt(1, 0.5f);
    EXPECT_EQ(parlourNote(one.options.zentei), "貸玉料金 1円");
    const std::string html = htmlReport(one);
    for (const char* said :
         {"<p class=\"sub\">貸玉料金 1円。",
          "<div class=\"k\">ボーダー (換金率 0.50 円/個、貸玉料金 1円)</div>",
          "<p>貸玉料金 1円の店でよくある換金率ごとの", "デジタル回転数 (貸玉料金 1円): <b>"}) {
        EXPECT_NE(html.find(said), std::string::npos) << said;
    }
    const char* const names[] = {"等価", "112玉", "120玉", "132玉", "160玉"};
    const char* const texts[] = {"1.00", "0.893", "0.833", "0.758", "0.625"};
    const char* const numbers[] = {"1", "0.893", "0.833", "0.758", "0.625"};
    const std::string json = jsonReport(one);
    for (int i = 0; i < 5; ++i) {
        EXPECT_NE(html.find(std::string("<tr><td class=\"n\">") + texts[i] +
                            " 円/個<br><span class=\"d\">" + names[i] + "</span></td>"),
                  std::string::npos)
            << names[i];
        EXPECT_NE(json.find(std::string("{\"kankin\": ") + numbers[i] + ", \"name\": \"" +
                            names[i] + "\""),
                  std::string::npos)
            << names[i];
    }
    EXPECT_NE(html.find("<tr class=\"hl\"><td class=\"n\">0.50 円/個<br><span "
                        "class=\"d\">前提</span></td>"),
              std::string::npos);
    EXPECT_EQ(html.find("28玉"), std::string::npos);

    const ReportData four = reportAt(4, 2.27f);
    EXPECT_EQ(parlourNote(four.options.zentei), "");
    EXPECT_EQ(htmlReport(four).find("貸玉"), std::string::npos);
}

}  // namespace
}  // namespace zelbo::cli
