#pragma once

#include <gtest/gtest.h>

#include <string>

// Checks that `statement` throws exactly `type` with exactly `message`.
#define EXPECT_THROW_MSG(statement, type, message)                      \
    do {                                                                \
        try {                                                           \
            statement;                                                  \
            ADD_FAILURE() << "no exception from " #statement;           \
        } catch (const type& error) {                                   \
            EXPECT_EQ(std::string(error.what()), std::string(message)); \
        } catch (...) {                                                 \
            ADD_FAILURE() << "wrong exception type from " #statement;   \
        }                                                               \
    } while (false)
