#pragma once
// What a kelform run needs of its surroundings beyond the log: the file
// dialog, the Items menu, and the batch echo. The window and the console
// each implement it.
#include <iosfwd>
#include <string>
#include <vector>

#include "tools/kelform/loghost.h"

namespace kelvor::kelform {

// A program and its arguments, started without a shell; never a caption.
struct LaunchCommand {
    std::string program;
    std::vector<std::string> args;
};

class RunHost : public LogHost {
public:
    // True when a dialog can be shown.
    virtual bool visible() const = 0;
    // Asks for a file name with the dialog titled `title`, starting in
    // `folder`; empty when the user cancelled.
    virtual std::string askfile(const std::string& title, const std::string& folder, bool forwriting) = 0;
    // One more entry of the Items menu.
    virtual void additem(const std::string& caption, const LaunchCommand& command) = 0;
    // Batch mode: from now on (and for what is already in the log) every log
    // line also goes to standard output, and every error report to standard error instead.
    virtual void setbatch() = 0;
};

// The copy of the log for standard output; each error report goes to
// standard error instead, once.
class ConsoleEcho {
public:
    ConsoleEcho(std::ostream& out, std::ostream& err) : out_(out), err_(err) {}
    void appendline(const std::string& text);
    void appendtext(const std::string& text);
    void errorbegin() { inerror_ = true; }
    void errorend();

private:
    std::ostream& out_;
    std::ostream& err_;
    bool inerror_ = false;
    std::string erropen_;  // the error line still open
};

// The run without a window: always batch, no dialog; Items entries are kept
// only as captions.
class ConsoleHost : public RunHost {
public:
    ConsoleHost(std::ostream& out, std::ostream& err) : echo_(out, err) {}
    void appendline(const std::string& text) override { echo_.appendline(text); }
    void appendtext(const std::string& text) override { echo_.appendtext(text); }
    void processevents() override {}
    void errorbegin() override { echo_.errorbegin(); }
    void errorend() override { echo_.errorend(); }
    bool visible() const override { return false; }
    std::string askfile(const std::string&, const std::string&, bool) override { return {}; }
    void additem(const std::string& caption, const LaunchCommand&) override { items.push_back(caption); }
    void setbatch() override {}

    std::vector<std::string> items;

private:
    ConsoleEcho echo_;
};

}  // namespace kelvor::kelform
