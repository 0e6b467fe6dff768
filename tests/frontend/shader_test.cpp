// Every shader must build for the desktop (GLSL 3.30 core) and for phones (GLSL ES 3.00),
// checked by the reference compiler rather than by whichever driver runs the tests.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "frontend/shaders.h"

namespace frontend {
namespace {

namespace fs = std::filesystem;

bool HaveValidator() { return std::system("command -v glslangValidator > /dev/null 2>&1") == 0; }

// The compiler's verdict and its output.
std::pair<int, std::string> Validate(const fs::path& file) {
  std::string command = "glslangValidator " + file.string() + " 2>&1";
  std::string out;
  FILE* p = popen(command.c_str(), "r");
  if (!p) return {-1, "cannot run glslangValidator"};
  char buf[512];
  while (fgets(buf, sizeof buf, p)) out += buf;
  int status = pclose(p);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

TEST(Shaders, EachCompilesAsGlsl330CoreAndGlslEs300) {
  if (!HaveValidator()) GTEST_SKIP() << "glslangValidator is not installed (package glslang-tools)";
  const fs::path dir = fs::temp_directory_path() / ("pursuit-shaders-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  ASSERT_FALSE(Shaders().empty());
  for (const ShaderSource& s : Shaders()) {
    for (auto [target, tag] : {std::pair{GlslTarget::Core330, "core"}, {GlslTarget::Es300, "es"}}) {
      for (auto [stage, ext] : {std::pair{ShaderStage::Vertex, ".vert"}, {ShaderStage::Fragment, ".frag"}}) {
        const fs::path file = dir / (std::string(s.name) + "-" + tag + ext);
        std::ofstream(file) << WithVersion(stage == ShaderStage::Vertex ? s.vertex : s.fragment, target, stage);
        auto [code, out] = Validate(file);
        EXPECT_EQ(code, 0) << file.filename() << ":\n" << out;
      }
    }
  }
  fs::remove_all(dir);
}

// The validator is strict where a phone's driver is: an ES fragment shader without a float
// precision fails. If this stops failing, the check above proves nothing.
TEST(Shaders, TheCheckRejectsAnEsFragmentShaderWithoutPrecision) {
  if (!HaveValidator()) GTEST_SKIP() << "glslangValidator is not installed";
  const fs::path file = fs::temp_directory_path() / ("pursuit-bad-" + std::to_string(::getpid()) + ".frag");
  std::ofstream(file) << "#version 300 es\nout vec4 c;\nvoid main() { c = vec4(1.0); }\n";
  EXPECT_NE(Validate(file).first, 0);
  fs::remove(file);
}

}  // namespace
}  // namespace frontend
