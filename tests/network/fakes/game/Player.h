// Test stand-in for a seat: the fields that the login data and the chat check use.
#pragma once

#include <cstdint>
#include <string>

class Player {
  public:
    virtual ~Player() = default;

    std::int64_t gold = 0;
    std::string name;
    std::string avatarPicture;
    std::string avatarUrl;
    int mvip = 0;
    int vip = 0;
    int lq = 0;
    int avatarId = 0;
    std::string team = "B";
    int pid = 0;
    int win = 0;
    int lose = 0;
};
