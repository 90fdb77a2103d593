/*
 * Builds the engine's identification text, keeps debug tallies, serialises console output and
 * mirrors the standard streams into a log. While logging is on, cin and cout use two Tie buffers,
 * which pass characters to the original buffers and copy them to one file. Stopping the log puts
 * the original buffers back before the file closes.
 */
#include "misc.h"

#include <fstream>
#include <iomanip>
#include <iostream>
#include <mutex>
#include <sstream>

namespace {

const std::string Version;
constexpr const char* EngineName = "Velkor";
constexpr const char* Authors = "the Velkor Chess developers";

// Copies a stream's traffic into the log file, each line prefixed by its
// direction.
class Tie : public std::streambuf {
  public:
    // No buffer area is set here, so characters go one by one through the overrides below and none
    // bypasses the log.
    Tie(std::streambuf* b, std::streambuf* l) : buf(b), logBuf(l) {}

    int sync() override { return logBuf->pubsync(), buf->pubsync(); }
    int overflow(int c) override { return log(buf->sputc(char(c)), "<< "); }
    // A peek leaves the character unread and unlogged; uflow logs it once it is consumed.
    int underflow() override { return buf->sgetc(); }
    int uflow() override { return log(buf->sbumpc(), ">> "); }

    std::streambuf* buf;
    std::streambuf* logBuf;

  private:
    int log(int c, const char* prefix) {
        static int last = '\n';  // shared by both directions

        // The prefix is due only at the start of a log line; 3 is the length of both prefixes.
        if (last == '\n') logBuf->sputn(prefix, 3);

        return last = logBuf->sputc(char(c));
    }
};

class IoLogger {
    IoLogger() : in(std::cin.rdbuf(), file.rdbuf()), out(std::cout.rdbuf(), file.rdbuf()) {}
    ~IoLogger() { start(""); }

    // Declared before the ties because members are initialised in this order and both ties take
    // its buffer.
    std::ofstream file;
    Tie in, out;
    bool redirected = false;

  public:
    static void start(const std::string& fname) {
        static IoLogger l;

        if (!fname.empty() && !l.file.is_open()) {
            l.file.open(fname, std::ifstream::out);
            // Only an open file may take the streams over: otherwise nothing
            // would give them back, and the exit would flush through a
            // buffer that no longer exists.
            if (!l.file.is_open()) return;
            std::cin.rdbuf(&l.in);
            std::cout.rdbuf(&l.out);
            l.redirected = true;
        } else if (fname.empty() && l.file.is_open()) {
            if (l.redirected) {
                std::cout.rdbuf(l.out.buf);
                std::cin.rdbuf(l.in.buf);
                l.redirected = false;
            }
            l.file.close();
        }
    }
};

// Index 0 counts samples; index 1 holds the hits or the sum.
int64_t hits[2], means[2];

std::mutex& io_mutex() {
    static std::mutex m;
    return m;
}

}  // namespace

std::string engine_info(bool to_uci) {
    const std::string months("Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec");
    std::string month, day, year;
    std::stringstream ss, date(__DATE__);  // the compile date reads like "Sep 21 2008"

    ss << EngineName << " " << Version << std::setfill('0');

    if (Version.empty()) {
        date >> month >> day >> year;
        // "Sep 21 2008" gives 210908: "Sep" is found at 32, and 1 + 32 / 4 is 9, padded to 09.
        ss << std::setw(2) << day << std::setw(2) << (1 + months.find(month) / 4) << year.substr(2);
    }

    ss << (to_uci ? "\nid author " : " by ") << Authors;

    return ss.str();
}

void dbg_hit_on(bool b) {
    ++hits[0];
    if (b) ++hits[1];
}

void dbg_hit_on(bool c, bool b) {
    if (c) dbg_hit_on(b);
}

void dbg_mean_of(int v) {
    ++means[0];
    means[1] += v;
}

void dbg_print() {
    // Skips a division by zero; the rate is truncated, so 2 hits of 3 print 66.
    if (hits[0])
        std::cerr << "Total " << hits[0] << " Hits " << hits[1] << " hit rate (%) "
                  << 100 * hits[1] / hits[0] << std::endl;

    if (means[0])
        std::cerr << "Total " << means[0] << " Mean " << double(means[1]) / double(means[0])
                  << std::endl;
}

std::ostream& operator<<(std::ostream& os, SyncCout sc) {
    // The mutex is not recursive: a thread must send IO_UNLOCK before its next IO_LOCK.
    if (sc == IO_LOCK) io_mutex().lock();

    if (sc == IO_UNLOCK) io_mutex().unlock();

    return os;
}

void start_logger(const std::string& fname) {
    IoLogger::start(fname);
}
