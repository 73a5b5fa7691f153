// Every shader program, in both of its dialects (GLSL 3.30 core for desktops, GLSL ES 3.00 for
// phones and WebGL 2), is compiled and linked by glslang's reference validator, so a shader
// that only a desktop driver accepts is caught without a phone.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "engine/render/Shaders.h"

#ifndef PAWTOWN_GLSLANG_VALIDATOR
#define PAWTOWN_GLSLANG_VALIDATOR ""
#endif

namespace pt {
namespace {

namespace fs = std::filesystem;

// Runs a command and gives back its exit status and everything it printed.
int RunCommand(const std::string& command, std::string& output) {
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (!pipe) return -1;
  char buffer[512];
  while (size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
  return pclose(pipe);
}

void Write(const fs::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
}

struct Dialect {
  const char* name;
  bool gles;
};

void PrintTo(const Dialect& dialect, std::ostream* out) {
  *out << dialect.name;
}

class ShaderValidation : public ::testing::TestWithParam<Dialect> {};

TEST_P(ShaderValidation, EveryProgramCompilesAndLinks) {
  const std::string validator = PAWTOWN_GLSLANG_VALIDATOR;
  ASSERT_FALSE(validator.empty()) << "glslangValidator was not found when the build was "
                                     "configured; tools/install-deps installs glslang-tools";
  const Dialect dialect = GetParam();
  // Other test runs may share the temporary folder: this run's files are its own.
  fs::path dir = fs::path(::testing::TempDir()) /
                 ("shaders-" + std::string(dialect.name) + "-" + std::to_string(getpid()));
  fs::create_directories(dir);
  ASSERT_FALSE(shaders::AllPrograms().empty());
  for (const auto& program : shaders::AllPrograms()) {
    fs::path vertex = dir / (std::string(program.name) + ".vert");
    fs::path fragment = dir / (std::string(program.name) + ".frag");
    Write(vertex, shaders::WithHeader(program.vertex, dialect.gles, false));
    Write(fragment, shaders::WithHeader(program.fragment, dialect.gles, true));
    std::string output;
    int status = RunCommand(
        "'" + validator + "' -l '" + vertex.string() + "' '" + fragment.string() + "'", output);
    EXPECT_EQ(status, 0) << program.name << " (" << dialect.name << "):\n" << output;
  }
  fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Dialects, ShaderValidation,
                         ::testing::Values(Dialect{"es300", true}, Dialect{"glsl330", false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace pt
