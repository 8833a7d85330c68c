#pragma once
// How a long piece of report work (laying out the pages, painting them,
// writing a spreadsheet) says how far it has come, and how it is stopped:
// the callback answers false to stop the work. It is called at steps of a
// few hundred rows or one page, never per cell.

#include <QtGlobal>

#include <functional>

namespace mrx::print {

// Told `done` of `total` units; answers false to stop.
using Progress = std::function<bool(qint64 done, qint64 total)>;

// What came of writing a report: a file written, stopped by the user (no
// file and nothing to say), or failed.
enum class Outcome { Written, Cancelled, Failed };

// Calls a Progress at the start, every `step` units and at the end, and
// remembers a stop. An empty Progress never stops.
class ProgressSteps {
public:
    ProgressSteps(const Progress& progress, qint64 total, qint64 step)
        : progress_(progress), total_(total), step_(step > 0 ? step : 1) {}

    // At `done` units; false once the work is to stop.
    [[nodiscard]] bool at(qint64 done) {
        if (stopped_) return false;
        if (!progress_ || (done < next_ && done != total_)) return true;
        next_ = done + step_;
        stopped_ = !progress_(done, total_);
        return !stopped_;
    }
    [[nodiscard]] bool stopped() const { return stopped_; }

private:
    const Progress& progress_;
    qint64 total_;
    qint64 step_;
    qint64 next_ = 0;
    bool stopped_ = false;
};

}  // namespace mrx::print
