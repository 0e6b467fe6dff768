#pragma once
#include "frontend/gl.h"

#include <cstdint>
#include <vector>

#include "frontend/frame_stats.h"

namespace frontend {

// Uploads a batch built this frame into its stream buffer, draws it as triangles with the
// bound program, counts the call and empties the batch for the next frame.
template <class Vertex>
void DrawStreamed(GLuint vao, GLuint buffer, std::vector<Vertex>& vertices, FrameStats& stats) {
  glBindVertexArray(vao);
  glBindBuffer(GL_ARRAY_BUFFER, buffer);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(), GL_STREAM_DRAW);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size()));
  ++stats.drawCalls;
  stats.triangles += static_cast<int64_t>(vertices.size() / 3);
  vertices.clear();
}

}  // namespace frontend
