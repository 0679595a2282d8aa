#pragma once
#include <QString>
#include <QTemporaryDir>
#include <functional>
#include <memory>

class TDM;

// A temporary program folder with a database of the given number of assets, spread over a tree of
// categories, departments, employees and the dictionary entries.
class RegisterFixture {
public:
    explicit RegisterFixture(int assets);
    ~RegisterFixture();
    // Opens the data module on the folder as DM, as at start-up, and logs the operator "01" in.
    void Connect();
    QString Folder() const { return dir_.path() + u'/'; }
    int CategoryWithDescendants() const { return 2; }  // the first top category under the root

private:
    QTemporaryDir dir_;
    std::unique_ptr<TDM> dm_;
};

// Milliseconds of a piece of work, printed as "name  N ms  cpu M ms": its wall time and the CPU
// time the process used meanwhile, over all threads. Returns the wall time.
double TimeIt(const char* name, const std::function<void()>& work);
// The process's peak resident memory in MB.
double PeakMemoryMB();
