/*
 * Splits [0, count) into equal shares. Share 0 runs on the calling thread and the others on
 * jthreads. Any share whose done flag stays unset is then run again on the calling thread.
 */
#include "InParts.h"
#include <algorithm>
#include <thread>
#include <vector>

namespace InParts {

void Run(size_t count, size_t parts, size_t minimumPerPart, const std::function<void(size_t from, size_t to)>& work)
{
    const size_t cores = std::max(1u, std::thread::hardware_concurrency());
    // Capped by the request, the cores and count / minimumPerPart, never below 1: 10 items,
    // minimum 4, on 8 cores give 2 parts.
    parts = std::max<size_t>(1, std::min({parts, cores, count / std::max<size_t>(1, minimumPerPart)}));
    // Rounded up: 10 items in 3 parts give shares of 4, so the pieces are [0,4), [4,8), [8,10).
    const size_t share = (count + parts - 1) / std::max<size_t>(1, parts);
    std::vector<char> done(parts, 0);
    {
        // The jthreads join when this scope ends, so every done flag is final before the retry
        // loop reads it.
        std::vector<std::jthread> workers;
        for (size_t p = 1; p < parts; ++p) {
            const size_t from = std::min(count, p * share), to = std::min(count, from + share);
            try {
                workers.emplace_back([&work, &done, p, from, to] {
                    try {
                        work(from, to);
                        done[p] = 1;
                    } catch (...) {
                        // Done again on the calling thread, which reports it.
                    }
                });
            } catch (...) {
                break;  // no thread for this piece or the next: the calling thread does them
            }
        }
        work(0, std::min(count, share));
        done[0] = 1;
    }
    for (size_t p = 1; p < parts; ++p)
        if (!done[p]) work(std::min(count, p * share), std::min(count, (p + 1) * share));
}

}  // namespace InParts
