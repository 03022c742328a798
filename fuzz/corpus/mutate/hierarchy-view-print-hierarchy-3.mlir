ostrel.design @lib {
  ostrel.class sym @Adder {}
}
ostrel.design @app {
  ostrel.class sym @Adder {}
  ostrel.class sym @Main {
    %shared = ostrel.instance @shared, <@lib::@Adder>
    %local = ostrel.instance @local, <@app::@Adder>
  }
}
ostrel.design @empty {}
