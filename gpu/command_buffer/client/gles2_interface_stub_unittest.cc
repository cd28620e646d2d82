/*
 * Checks that calls on the stub return zero, leave the caller's memory alone and can be replaced
 * one by one in a subclass. Two of the tests call through a GLES2Interface pointer, so they also
 * exercise virtual dispatch.
 */
#include "gpu/command_buffer/client/gles2_interface_stub.h"

#include <string.h>

#include "gtest/gtest.h"
#include "gpu/command_buffer/common/sync_token.h"

namespace gpu {
namespace gles2 {
namespace {

TEST(GLES2InterfaceStubTest, ReturnsZero) {
  GLES2InterfaceStub stub;
  GLES2Interface* gl = &stub;
  EXPECT_EQ(0u, gl->GetError());
  EXPECT_EQ(nullptr, gl->GetString(0x1F02));
  EXPECT_EQ(0u, gl->CreateProgram());
  EXPECT_EQ(0u, gl->CreateShader(0x8B31));
  EXPECT_EQ(0u, gl->CreateAndConsumeTextureORBELLE(0x0DE1, nullptr));
  EXPECT_EQ(0u, gl->CreateImageORBELLE(nullptr, 4, 4, 0x1908));
  EXPECT_EQ(0u, gl->InsertFenceSyncORBELLE());
  EXPECT_EQ(nullptr, gl->MapBufferRange(0, 0, 16, 0));
  EXPECT_EQ(0, gl->GetUniformLocation(1, "u"));
  EXPECT_FALSE(gl->IsTexture(1));
}

TEST(GLES2InterfaceStubTest, WritesNothing) {
  GLES2InterfaceStub stub;
  GLuint textures[2] = {7, 8};
  stub.GenTextures(2, textures);
  EXPECT_EQ(7u, textures[0]);
  EXPECT_EQ(8u, textures[1]);

  // The extra data, id and count are all non-zero, so a stub that cleared the token would be
  // caught by the comparison.
  SyncToken token(GPU_IO, 1, CommandBufferId::FromUnsafeValue(2), 3);
  const SyncToken before = token;
  stub.GenSyncTokenORBELLE(stub.InsertFenceSyncORBELLE(), token.GetData());
  EXPECT_EQ(before, token);
}

// Tests override only what they watch.
class CountingGL : public GLES2InterfaceStub {
 public:
  void GenTextures(GLsizei n, GLuint* textures) override {
    // The increment comes first, so the ids start at 1; GL keeps 0 for no texture.
    for (GLsizei i = 0; i < n; ++i)
      textures[i] = ++next_id_;
  }
  GLuint next_id_ = 0;
};

TEST(GLES2InterfaceStubTest, Overridable) {
  CountingGL counting;
  GLES2Interface* gl = &counting;
  GLuint id = 0;
  gl->GenTextures(1, &id);
  // Not overridden, so it lands in the stub and leaves |id| at 1.
  gl->BindTexture(0x0DE1, id);
  EXPECT_EQ(1u, id);
}

}  // namespace
}  // namespace gles2
}  // namespace gpu
