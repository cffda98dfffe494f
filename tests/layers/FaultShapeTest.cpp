/*
 * Checks that every production header named *Faults.h declares a struct of that name with plain
 * members and a Set function that takes it by const reference. The check is a text search over the
 * header after line comments are removed. A second test runs the same check on small texts to fix
 * which shapes pass and which message each failing shape gives.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/layers/IncludeScan.h"

namespace {

const std::filesystem::path kSourceFolder = QUORRIN_SOURCE_DIR;

// The text of a header without its line comments, which may say anything.
std::string CodeOf(std::istream&& in)
{
    std::string code;
    for (std::string line; std::getline(in, line);) {
        // Cuts each line at its first "//", so a '(' inside a comment, such as "(0: none)" in the
        // first case, is not read as a function.
        code += line.substr(0, line.find("//")) + "\n";
    }
    return code;
}

// What keeps an area's faults from the one shape, or empty: a struct named for the header, with
// members only, and a call that sets it whole.
std::string ShapeProblem(const std::string& code, const std::string& name)
{
    const std::string opening = "struct " + name + " {";
    const std::size_t start = code.find(opening);
    if (start == std::string::npos) {
        return "no " + opening;
    }
    // The body runs from the opening to the first line that starts with "};"; any '(' in it counts
    // as a function or call.
    const std::string body = code.substr(start, code.find("\n};", start) - start);
    if (body.find('(') != std::string::npos || body.find("std::atomic") != std::string::npos) {
        return name + " holds more than plain members";
    }
    if (code.find("void Set" + name + "(const " + name + "& faults);") == std::string::npos) {
        return "no Set" + name + "(const " + name + "& faults)";
    }
    return "";
}

TEST(FaultShape, EveryAreasFaultsAreAPlainStructSetWhole)
{
    bool kernelSeen = false;
    for (const std::string& file : quorrin::test::ProductionSources(kSourceFolder)) {
        // The stem names the struct: platform/kernel/KernelFaults.h gives KernelFaults.
        const std::string name = std::filesystem::path(file).stem().string();
        if (!file.ends_with("Faults.h")) {
            continue;
        }
        // Makes the test fail when the scan finds no fault headers at all, which would otherwise
        // pass with nothing checked.
        kernelSeen = kernelSeen || file == "platform/kernel/KernelFaults.h";
        EXPECT_EQ(ShapeProblem(CodeOf(std::ifstream(kSourceFolder / file)), name), "") << file;
    }
    EXPECT_TRUE(kernelSeen) << "no fault settings read";
}

TEST(FaultShape, WhatBreaksTheShape)
{
    const struct {
        const char* code;
        const char* problem;
    } cases[] = {
        {"struct XFaults {\n    int error = 0;  // (0: none)\n};\nvoid SetXFaults(const XFaults& faults);\n", ""},
        {"struct XFaults {\n    int error = 0;\n    void Reset() { error = 0; }\n};\n"
         "void SetXFaults(const XFaults& faults);\n",
         "XFaults holds more than plain members"},
        {"struct XFaults {\n    std::atomic<int> failures{0};\n};\nvoid SetXFaults(const XFaults& faults);\n",
         "XFaults holds more than plain members"},
        {"struct XFaults {\n    int error = 0;\n};\nXFaults& CurrentXFaults();\n",
         "no SetXFaults(const XFaults& faults)"},
        {"class XFaults {\n};\n", "no struct XFaults {"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ShapeProblem(CodeOf(std::istringstream(c.code)), "XFaults"), c.problem) << c.code;
    }
}

}  // namespace
