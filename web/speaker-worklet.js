// SPDX-License-Identifier: GPL-2.0-or-later
// The speaker's synthesis on the audio thread: the wasm module built from the game's speaker
// synthesis, fed with the game's tone changes and asked for each block of samples, with the
// block's time on the game's clock.
class KestromSpeaker extends AudioWorkletProcessor {
  constructor(options) {
    super();
    const { wasm, latencyMs, filtered } = options.processorOptions;
    const module = new WebAssembly.Module(wasm);
    // The module asks for nothing it uses; whatever it imports answers 0.
    const imports = {};
    for (const { module: name, name: field } of WebAssembly.Module.imports(module)) {
      (imports[name] ??= {})[field] = () => 0;
    }
    const instance = new WebAssembly.Instance(module, imports);
    this.speaker = instance.exports;
    this.speaker._initialize?.();
    this.speaker.speakerStart(sampleRate, latencyMs, filtered ? 1 : 0);
    this.offset = null;  // the game's clock minus the audio clock, in ms
    this.port.onmessage = ({ data }) => {
      this.offset = data.offset;
      this.speaker.speakerPost(data.time, data.hz);
    };
  }

  process(inputs, outputs) {
    const channel = outputs[0][0];
    if (this.offset === null) return true;
    const at = this.speaker.speakerRender(channel.length, currentTime * 1000 + this.offset);
    channel.set(new Float32Array(this.speaker.memory.buffer, at, channel.length));
    return true;
  }
}

registerProcessor('kestrom-speaker', KestromSpeaker);
