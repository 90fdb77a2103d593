// What the shell asked of the network layer during a test.
#pragma once

#include <string>
#include <vector>

struct NetworkCalls {
    std::vector<std::string> handled;
    int reconnects = 0;
    int socketCreations = 0;
};

NetworkCalls& networkCalls();
