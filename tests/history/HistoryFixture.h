/*
 * Gives each test a fresh temporary folder and the helpers to fill, read and compare history files
 * in it. Tests write raw bytes, run a store on the same path, then check both the bytes and the
 * rows. Write truncates what was there, so one test can reuse a path for several cases.
 */
#pragma once

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <string>

#include "history/HistoryStore.h"

// A private folder per test, with the file's bytes read and written as is.
class HistoryFolderTest : public testing::Test {
protected:
    std::string PathOf(const char* name) const {
        return dir.filePath(QString::fromUtf8(name)).toStdString();
    }
    std::string FilePath() const { return PathOf("history.txt"); }

    static std::string Bytes(const std::string& path) {
        QFile file(QString::fromStdString(path));
        // The marker keeps a missing file apart from an empty one, which reads as "".
        if (!file.open(QIODevice::ReadOnly)) return "<unreadable>";
        return file.readAll().toStdString();
    }
    static void Write(const std::string& path, const std::string& bytes) {
        QFile file(QString::fromStdString(path));
        // A failed assertion here returns from this helper alone: the test goes on with the file
        // unwritten.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes.data(), static_cast<qint64>(bytes.size()));
    }

    static history::Record Calculation(const std::string& entry, const std::string& result) {
        // Time and keys are fixed, so equal entries and results give identical lines.
        return {"2026-12-22T18:50:02+08:00", entry, "p", false, result};
    }
    static std::string LineOf(const std::string& entry, const std::string& result) {
        return history::FormatLine(Calculation(entry, result));
    }

    // Entry and result of every row, "entry = result" each.
    static std::vector<std::string> Listed(const history::HistoryStore& store) {
        std::vector<std::string> rows;
        for (std::size_t i = 0; i < store.size(); ++i) {
            const history::Record record = store.At(i).value();
            rows.push_back(record.entry + " = " + record.result);
        }
        return rows;
    }

    // Single rows, as a selection of one row each.
    static std::vector<history::HistoryStore::RowRange> Selected(
        std::initializer_list<std::size_t> rows) {
        std::vector<history::HistoryStore::RowRange> ranges;
        for (const std::size_t row : rows) ranges.push_back({row, row});
        return ranges;
    }

    QTemporaryDir dir;
};
