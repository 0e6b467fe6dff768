// Only here to carry the shared precompiled header of the tests.
