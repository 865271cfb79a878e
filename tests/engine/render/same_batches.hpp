// Two draw lists drawn two ways: the same batches, in order, and the same textures kept alive.
#pragma once

#include <gtest/gtest.h>

#include "engine/render/canvas.hpp"

namespace engine::test {

inline void expect_same_batches(const DrawList& got, const DrawList& want) {
    ASSERT_EQ(got.batches.size(), want.batches.size());
    for (std::size_t i = 0; i < want.batches.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(got.batches[i].texture, want.batches[i].texture);
        EXPECT_EQ(got.batches[i].first_vertex, want.batches[i].first_vertex);
        EXPECT_EQ(got.batches[i].vertex_count, want.batches[i].vertex_count);
    }
    EXPECT_EQ(got.textures, want.textures);
}

}  // namespace engine::test
