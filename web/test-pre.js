// The test programs of the wasm build run in node on the real file system
// (NODERAWFS): they see the environment ctest gives them, as native ones do.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  Object.keys(process.env).forEach(function (name) {
    ENV[name] = process.env[name];
  });
});
