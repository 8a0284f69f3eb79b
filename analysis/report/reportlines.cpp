#include "analysis/report/reportlines.h"

#include <chrono>
#include <ctime>

#include "analysis/run/analysis.h"
#include "analysis/run/keypoll.h"
#include "common/numbertext.h"

namespace kelvor {

namespace {
bool stopping(const Analysis& a) { return a.run.runstate == 2; }

void writeReportLine(Analysis& a, const std::string& text) {
    a.report.reportfile << text << "\r\n";
    a.report.reportfile.flush();
}
}  // namespace

void reportline(Analysis& a, const std::string& text) {
    if (a.report.reporton == "N" || stopping(a)) return;
    if (!a.report.reportfile.is_open()) return;
    writeReportLine(a, text);
}

void showline(Analysis& a, const std::string& text) {
    keypoll(a);
    if (stopping(a)) return;
    a.host.screenLine(ScreenLine::status, text);
}

void warnline(Analysis& a, const std::string& text) {
    a.host.screenLine(ScreenLine::warning, text);
    if (a.report.messagesout && a.report.reportfile.is_open()) {
        reportline(a, text);
    } else {
        a.report.messages.push_back(text);
    }
}

void redline(Analysis& a, const std::string& text) {
    a.host.screenLine(ScreenLine::red, text);
    keypoll(a);
}

void colourline(Analysis& a, const std::string& text) {
    keypoll(a);
    if (a.settings.iterationbars == "N" || stopping(a)) return;
    a.host.screenLine(ScreenLine::colour, text);
}

void showmark(Analysis& a, const std::string& mark) {
    keypoll(a);
    if (a.settings.iterationbars != "N" && !stopping(a)) a.host.screenLine(ScreenLine::mark, mark);
    a.run.progressdue = 0;
}

bool openreport(Analysis& a, const std::string& path) {
    closereport(a);
    a.report.reportfile.open(path, std::ios::out | std::ios::trunc | std::ios::binary);
    if (!a.report.reportfile.is_open()) {
        a.run.errornumber = 50;
        return false;
    }
    a.report.reportpath = path;
    return true;
}

void closereport(Analysis& a) {
    if (a.report.reportfile.is_open()) a.report.reportfile.close();
    a.report.reportpath.clear();
}

std::string analysistimetext(float starttime, float now) {
    float elapsed = now - starttime;
    if (elapsed < 0) elapsed += 86400.0f;
    long total = static_cast<long>(elapsed);
    auto two = [](long v) {
        std::string t = "  " + numbertext(static_cast<long long>(v));
        return t.substr(t.size() - 2);
    };
    return "Analyzed in time of " + two(total / 3600) + ":" + two((total / 60) % 60) + ":" +
           two(total % 60);
}

float secondsSinceMidnight() {
    auto now = std::chrono::system_clock::now();
    std::time_t t = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&t, &local);
    auto micros = std::chrono::duration_cast<std::chrono::microseconds>(now.time_since_epoch()).count() % 1000000;
    return static_cast<float>(local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec) +
           static_cast<float>(micros) / 1e6f;
}

}  // namespace kelvor
