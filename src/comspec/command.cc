// The command shapes vellumex-comspec understands.
